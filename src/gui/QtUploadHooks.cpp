#include "gui/QtUploadHooks.h"

#include "gui/Notices.h"

#include <QApplication>
#include <QCursor>
#include <QThread>

namespace lx40 {

namespace {
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

QtUploadHooks::QtUploadHooks(QWidget* parent, QList<QWidget*> buttons) : m_parent(parent) {
    for (QWidget* button : buttons)
        m_buttons << QPointer<QWidget>(button);
}

QtUploadHooks::~QtUploadHooks() {
    while (m_cursorDepth > 0)
        SetBusyCursor(false);
}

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
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

void QtUploadHooks::Sleep(int ms) {
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

void QtUploadHooks::ShowNotice(std::string_view text, std::string_view reason) {
    lx40::ShowNotice(fromUtf8(text), fromUtf8(reason), m_parent.data());
}

} // namespace lx40
