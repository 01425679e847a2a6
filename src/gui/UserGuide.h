// The user guide that comes with the programs (HTML pages made at build time from guide/*.md),
// opened in the desktop's browser from a local file: F1 and the support links where no support
// address is built in. GUI thread only (it asks the desktop through DesktopIntegration::openUrl).
#pragma once

#include "gui/Language.h"

#include <QString>
#include <QUrl>

namespace lx40 {

// "hu" or "en": the guide's folder for `language`.
QString userGuideLanguageCode(UiLanguage language);

// The guide's start page in `language` for a program in `programDir`: installed beside it
// (<prefix>/share/lx40/guide/<code>/index.html for <prefix>/bin), else the build tree's copy
// (<build>/guide/<code>/index.html for <build>/src/<program folder>), else in a folder "guide"
// beside it (a copy on Windows). Empty when none exists.
QString userGuideFile(UiLanguage language, const QString& programDir);

// The guide's start page in the installed language for the running program, as a file URL;
// empty when no guide was found.
QUrl userGuideUrl();

// The support address built in (LX40_SUPPORT_URL); empty when none is.
QString supportAddress();

// What a support link opens: the support address when one is built in, else userGuideUrl().
QUrl supportTarget();

// Asks the desktop to open `url` (DesktopIntegration::openUrl); false for an empty URL or when
// the desktop could not.
bool openLocalOrWeb(const QUrl& url);

} // namespace lx40
