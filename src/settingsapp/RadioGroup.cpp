#include "settingsapp/RadioGroup.h"

#include "settings/ValueLists.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lx40 {

RadioGroup::RadioGroup(const QString& caption, const QStringList& items, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)) {
    auto* layout = new QVBoxLayout(this);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* radio = new QRadioButton(items[i], this);
        m_group->addButton(radio, static_cast<int>(i));
        layout->addWidget(radio);
    }
    connect(m_group, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        updateTabStop();
        if (checked)
            emit itemIndexChanged(itemIndex());
    });
    updateTabStop();
}

void RadioGroup::updateTabStop() {
    // Tab reaches the checked item only (the first one when none is checked), so that a Space
    // pressed after Tab cannot change the choice; the arrow keys move between the items.
    const int stop = qMax(0, itemIndex());
    for (QAbstractButton* b : m_group->buttons())
        b->setFocusPolicy(m_group->id(b) == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

int RadioGroup::itemIndex() const {
    return m_group->checkedId();
}

int RadioGroup::count() const {
    return static_cast<int>(m_group->buttons().size());
}

QRadioButton* RadioGroup::button(int index) const {
    return qobject_cast<QRadioButton*>(m_group->button(index));
}

void RadioGroup::setItemIndex(int index) {
    const int target = radioIndex(index, count());
    if (target < 0) {
        // An exclusive group cannot uncheck its last button; lift it for the moment.
        m_group->setExclusive(false);
        for (QAbstractButton* b : m_group->buttons())
            b->setChecked(false);
        m_group->setExclusive(true);
        updateTabStop();
        return;
    }
    m_group->button(target)->setChecked(true);
}

} // namespace lx40
