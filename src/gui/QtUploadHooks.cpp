#include "gui/QtUploadHooks.h"

#include "gui/Notices.h"
#include "gui/SystemReasons.h"
#include "seriallink/PortAccess.h"
#include "seriallink/PortDetect.h"
#include "seriallink/RootedFs.h"
#include "seriallink/TComPort.h"

#include <QApplication>
#include <QCursor>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>

namespace lx40 {

namespace {
// The program holding `devicePath`, found the way the port check finds it (/proc/*/fd).
PortHolder holderOf(const std::string& devicePath) {
    const RootedFs fs(SystemRoot());
    PortAccess access(fs);
    const QString note = QString::fromStdString(access.Check(devicePath).note);
    static const QRegularExpression inUse(QStringLiteral(R"(^in use by (.+) \(pid (\d+)\))"));
    const QRegularExpressionMatch m = inUse.match(note);
    if (!m.hasMatch())
        return {};
    return {m.captured(1), m.captured(2).toLong()};
}
// The holder the serial link itself names, where its error carries one.
template <class Error> PortHolder namedHolder(const Error& error) {
    if constexpr (requires {
                      error.holderProgram;
                      error.holderPid;
                  }) {
        if (!error.holderProgram.empty())
            return {QString::fromStdString(error.holderProgram),
                    static_cast<long>(error.holderPid)};
    }
    return {};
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

QString QtUploadHooks::noticeText(std::string_view text) const {
    return CoreText(text);
}

QString QtUploadHooks::noticeReason(std::string_view reason) const {
    if (reason.empty())
        return {};
    if (m_port && m_port->LastError()) {
        const CommError& error = m_port->LastError();
        PortHolder holder = namedHolder(error);
        if (holder.program.isEmpty() && error.code == EBUSY)
            holder = holderOf(error.path);
        return PortOpenReason(error, holder);
    }
    return SystemText(reason);
}

void QtUploadHooks::ShowNotice(std::string_view text, std::string_view reason) {
    lx40::ShowNotice(noticeText(text), noticeReason(reason), m_parent.data());
}

} // namespace lx40
