// ShowNotice: the settings tool's message box (title "Üzenet", warning icon, one OK button).
// GUI thread only. The box is reached through a replaceable NoticeProvider so that tests can
// record notices instead of blocking on a modal box; showing a notice cannot fail.
#pragma once

#include <QString>

class QWidget;

namespace lx40 {

// Shows one notice and returns when the user has closed it.
class NoticeProvider {
public:
    virtual ~NoticeProvider() = default;
    // `text` is the fixed message; `reason` is the operating system's reason or empty.
    virtual void showNotice(QWidget* parent, const QString& text, const QString& reason) = 0;
};

// The system's message box: text followed by two line breaks, the reason as informative text.
class MessageBoxNoticeProvider : public NoticeProvider {
public:
    void showNotice(QWidget* parent, const QString& text, const QString& reason) override;
};

// Replaces the provider for the whole program; nullptr restores the message box. Returns the
// provider that was in place (nullptr when it was the message box). The caller keeps ownership.
NoticeProvider* setNoticeProvider(NoticeProvider* provider);

// Shows `text` (and the operating system's `reason`, when given) through the current provider.
void ShowNotice(const QString& text, const QString& reason = QString(), QWidget* parent = nullptr);

// Installs a provider for the lifetime of the scope and puts the previous one back after it.
class ScopedNoticeProvider {
public:
    explicit ScopedNoticeProvider(NoticeProvider* provider)
        : m_previous(setNoticeProvider(provider)) {}
    ~ScopedNoticeProvider() { setNoticeProvider(m_previous); }
    ScopedNoticeProvider(const ScopedNoticeProvider&) = delete;
    ScopedNoticeProvider& operator=(const ScopedNoticeProvider&) = delete;

private:
    NoticeProvider* m_previous;
};

} // namespace lx40
