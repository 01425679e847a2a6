/*
 * Adapts the Qt upload hooks to the clock window: pauses go to the injected sleep when there is
 * one, and open failures go to the error box provider, with the reason kept apart from the
 * message.
 */
#include "clockapp/ClockUploadHooks.h"

#include "clockapp/ErrorBoxProvider.h"

#include <QCoreApplication>
#include <QString>

#include <utility>

namespace lx40 {

ClockUploadHooks::ClockUploadHooks(QWidget* parent, ErrorBoxProvider& errorBox,
                                   std::function<void(int)> sleep)
    : QtUploadHooks(parent, {}), m_parent(parent), m_errorBox(errorBox), m_sleep(std::move(sleep)) {
}

void ClockUploadHooks::Sleep(int ms) {
    // Calling an empty std::function would throw, hence the test.
    if (m_sleep)
        m_sleep(ms);
    else
        QtUploadHooks::Sleep(ms);
}

void ClockUploadHooks::ShowOpenFailure(const CommError& reason) {
    m_errorBox.showError(
        m_parent,
        QCoreApplication::translate("lx40::ClockUploadHooks", "A port megnyitása nem sikerült.") +
            QStringLiteral("\n\n"),
        noticeReason(reason));
}

} // namespace lx40
