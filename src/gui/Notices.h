// ShowNotice: the settings tool's message box (title "Üzenet", warning icon, one OK button), and
// the question before edits are dropped (AskToSaveChanges).
// GUI thread only. The box is reached through a replaceable NoticeProvider so that tests can
// record notices instead of blocking on a modal box; showing a notice cannot fail.
#pragma once

#include <QString>

class QWidget;

namespace lx40 {

// The answer to "Menti a módosításokat?".
enum class SaveChoice { Save, Discard, Cancel };

// Shows one notice and returns when the user has closed it.
class NoticeProvider {
public:
    virtual ~NoticeProvider() = default;
    // `text` is the fixed message; `reason` is the operating system's reason or empty.
    virtual void showNotice(QWidget* parent, const QString& text, const QString& reason) = 0;
    // Asks whether edits are to be saved before they are dropped: the question box
    // "Menti a módosításokat?" with "Mentés", "Elvetés" and "Mégse" (Escape and closing the box
    // cancel). Tests answer it themselves.
    virtual SaveChoice askToSaveChanges(QWidget* parent);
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

// Asks "Menti a módosításokat?" through the current provider.
SaveChoice AskToSaveChanges(QWidget* parent);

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
