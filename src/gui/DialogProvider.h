// Open and save dialogs for settings files, behind a provider that tests replace so that no
// test blocks on a modal dialog. GUI thread only. An empty result means the user cancelled.
// The dialogs show the filter "LX4 beállítások ( *.lx4)" and add the suffix lx4 to a bare name;
// the save dialog asks before it overwrites a file.
#pragma once

#include <QCoreApplication>
#include <QString>

class QFileDialog;
class QWidget;

namespace lx40 {

// The filter of the settings file dialogs, in the "description|pattern|..." form.
inline constexpr const char* kSettingsFileFilter =
    QT_TRANSLATE_NOOP("lx40::DialogProvider", "LX4 beállítások ( *.lx4)|*.lx4");
inline constexpr const char* kSettingsFileSuffix = "lx4";

// Turns a "description|pattern|description|pattern" filter into Qt's
// "description (pattern);;description (pattern)" form; patterns separated by ";" become
// blank-separated. A description that already ends with "(pattern)" is kept as it stands, so
// the dialog shows it once. A trailing description without pattern is kept as it stands.
QString qtFileFilter(const QString& pipeFilter);

// Makes `dialog` show sizes and dates in the program's language (QLocale's default, which the
// language sets; Qt's file model would use the desktop's locale) and its date column wide
// enough for them. Called for every file dialog of the programs.
void localiseFileDialog(QFileDialog& dialog);

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // Path of the file to open, starting in `folder`; empty on cancel.
    virtual QString openFileName(QWidget* parent, const QString& folder) = 0;
    // Path of the file to save to, starting in `folder`; empty on cancel.
    virtual QString saveFileName(QWidget* parent, const QString& folder) = 0;
};

// The platform's file dialogs (QFileDialog), resizable, without a title of their own.
class QtDialogProvider : public DialogProvider {
public:
    QString openFileName(QWidget* parent, const QString& folder) override;
    QString saveFileName(QWidget* parent, const QString& folder) override;
};

// The provider in use; QtDialogProvider unless replaced.
DialogProvider& dialogProvider();
// Replaces the provider; nullptr restores the file dialogs. Returns the previous replacement
// (nullptr for the default). The caller keeps ownership.
DialogProvider* setDialogProvider(DialogProvider* provider);

// Installs a provider for the lifetime of the scope.
class ScopedDialogProvider {
public:
    explicit ScopedDialogProvider(DialogProvider* provider)
        : m_previous(setDialogProvider(provider)) {}
    ~ScopedDialogProvider() { setDialogProvider(m_previous); }
    ScopedDialogProvider(const ScopedDialogProvider&) = delete;
    ScopedDialogProvider& operator=(const ScopedDialogProvider&) = delete;

private:
    DialogProvider* m_previous;
};

} // namespace lx40
