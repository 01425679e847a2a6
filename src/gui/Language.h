// The language of the windows. The texts are written in Hungarian and Hungarian is the default
// whatever the desktop's locale; English is chosen with `--lang en` on the command line or
// LX40_LANG=en in the environment (the command line wins). GUI thread for installLanguage.
#pragma once

#include <QString>
#include <QStringList>

namespace lx40 {

enum class UiLanguage { Hungarian, English };

// `arguments` are the program's arguments without the program name; `environment` the value of
// LX40_LANG. "--lang X" and "--lang=X" are read; an unknown or missing name gives Hungarian.
UiLanguage chooseLanguage(const QStringList& arguments, const QString& environment);

// `arguments` without the language option (and its value), so that the rest keeps its meaning.
QStringList withoutLanguageOption(const QStringList& arguments);

// Installs the program's translation and Qt's own texts for `language` into the running
// application, and makes that language's locale the default (dates, numbers). In Hungarian,
// Qt's own texts come from qtbase_hu.qm in Qt's translations folder, else from the copy built
// in. Returns false when the program's translation could not be loaded (the Hungarian texts
// then stay).
bool installLanguage(UiLanguage language);

// The language the last installLanguage chose (Hungarian before any call).
UiLanguage installedLanguage();

// The set-up both programs share before their first window: names, the desktop entry, the
// language from the command line and the environment, and window titles shown alone (without
// the program's name appended by the window system). Returns the arguments left after the
// language option (program name excluded).
QStringList setUpProgram(const QString& name, const QString& desktopEntry);

} // namespace lx40
