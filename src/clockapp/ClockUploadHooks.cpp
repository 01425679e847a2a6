#include "clockapp/ClockUploadHooks.h"

#include "clockapp/ErrorBoxProvider.h"

#include <QString>

#include <utility>

namespace lx40 {

namespace {
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
} // namespace

ClockUploadHooks::ClockUploadHooks(QWidget* parent, ErrorBoxProvider& errorBox,
                                   std::function<void(int)> sleep)
    : QtUploadHooks(parent, {}), m_parent(parent), m_errorBox(errorBox), m_sleep(std::move(sleep)) {
}

void ClockUploadHooks::Sleep(int ms) {
    if (m_sleep)
        m_sleep(ms);
    else
        QtUploadHooks::Sleep(ms);
}

void ClockUploadHooks::ShowNotice(std::string_view text, std::string_view reason) {
    m_errorBox.showError(m_parent, fromUtf8(text) + QStringLiteral("\n\n"), fromUtf8(reason));
}

} // namespace lx40
