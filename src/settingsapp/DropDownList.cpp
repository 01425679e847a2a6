/*
 * Installs the list as an event filter on its popup view at the first opening, then compares each
 * key pressed there with the shortcuts of the window's actions.
 */
#include "settingsapp/DropDownList.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>

namespace lx40 {

void DropDownList::showPopup() {
    if (!m_watchingView) {
        view()->installEventFilter(this); // makes the view: the list is opening
        m_watchingView = true;
    }
    QComboBox::showPopup();
}

bool DropDownList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == view()) {
        const QKeySequence pressed(static_cast<QKeyEvent*>(event)->keyCombination());
        for (QAction* action : window()->actions()) {
            // Disabled actions are passed over, and the first match wins. The popup closes before
            // the action runs, and returning true keeps the key from the view.
            if (action->isEnabled() && action->shortcuts().contains(pressed)) {
                hidePopup();
                action->trigger();
                return true;
            }
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace lx40
