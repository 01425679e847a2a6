/*
 * Connects the upload sequence to Qt: cursor, buttons, event processing, Alt key, sleep and
 * notices. Parent and buttons are held as QPointer, because widgets can be destroyed while
 * ProcessMessages() runs event handlers, and the pointers then read as null.
 */
#include "gui/QtUploadHooks.h"

#include "gui/Notices.h"
#include "gui/SystemReasons.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

namespace lx40 {

QtUploadHooks::QtUploadHooks(QWidget* parent, QList<QWidget*> buttons) : m_parent(parent) {
    for (QWidget* button : buttons)
        m_buttons << QPointer<QWidget>(button);
}

QtUploadHooks::~QtUploadHooks() {
    while (m_cursorDepth > 0)
        SetBusyCursor(false);
}

// Qt keeps override cursors on a stack. The depth counts this object's own entries, so an "off"
// without an "on" does not remove a cursor set elsewhere.
void QtUploadHooks::SetBusyCursor(bool on) {
    if (on) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++m_cursorDepth;
    } else if (m_cursorDepth > 0) {
        QApplication::restoreOverrideCursor();
        --m_cursorDepth;
    }
}

void QtUploadHooks::SetButtonsEnabled(bool enabled) {
    for (const QPointer<QWidget>& button : m_buttons)
        if (button)
            button->setEnabled(enabled);
}

void QtUploadHooks::ProcessMessages() {
    QCoreApplication::processEvents();
}

bool QtUploadHooks::IsAltHeld() {
    // Asks for the key's present state; keyboardModifiers() would give the state at the last event
    // received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void QtUploadHooks::Sleep(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

QString QtUploadHooks::OpenFailureText() {
    return QCoreApplication::translate("lx40::QtUploadHooks", "A soros port nem nyitaható meg !");
}

QString QtUploadHooks::noticeReason(const CommError& reason) {
    return PortOpenReason(reason);
}

void QtUploadHooks::ShowOpenFailure(const CommError& reason) {
    lx40::ShowNotice(OpenFailureText(), noticeReason(reason), m_parent.data());
}

void QtUploadHooks::ShowRefusal(const PacketResult& refusal) {
    lx40::ShowNotice(PacketRefusalText(refusal), QString(), m_parent.data());
}

} // namespace lx40
