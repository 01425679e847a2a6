// The user guide that comes with the programs (HTML pages made at build time from guide/*.md),
// opened in the desktop's browser from a local file: F1 and the support links where no support
// address is built in. When no guide is found, a notice (ShowNotice) says so and names the
// places looked in. GUI thread only (it asks the desktop through DesktopIntegration::openUrl).
#pragma once

#include "gui/Language.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

namespace lx40 {

// "hu" or "en": the guide's folder for `language`.
QString userGuideLanguageCode(UiLanguage language);

// Where the guide's start page in `language` is looked for, in this order, for a program in
// `programDir`: installed beside it (<prefix>/share/lx40/guide/<code>/index.html for
// <prefix>/bin), the build tree's copy (<build>/guide/<code>/index.html for
// <build>/src/<program folder>), a folder "guide" beside it (Windows). Absolute and cleaned.
QStringList userGuidePlaces(UiLanguage language, const QString& programDir);

// The first of userGuidePlaces that is a file, as its canonical path; empty when none is.
QString userGuideFile(UiLanguage language, const QString& programDir);

// The folder the running program's guide is looked for from: the program's own folder unless
// a test set another here (an empty `dir` restores the program's). Returns the folder set before
// (empty for the program's own).
QString setUserGuideProgramDir(const QString& dir);

// The guide's start page in the installed language for the running program, as a file URL;
// empty when no guide was found.
QUrl userGuideUrl();

// The support address built in (LX40_SUPPORT_URL); empty when none is.
QString supportAddress();

// What a support link opens: the support address when one is built in, else userGuideUrl()
// (empty when no guide was found).
QUrl supportTarget();

// Hands a URL to the browser; false when it could not. An empty opener means the desktop's
// (DesktopIntegration::openUrl).
using UrlOpener = std::function<bool(const QUrl&)>;

// F1: opens the guide in the installed language; when none is found, shows a notice in that
// language naming the places looked in (parented to `parent`); when the desktop cannot open
// it (no browser or launcher), a notice gives the guide's place and how to open it by hand.
void openUserGuide(QWidget* parent, const UrlOpener& open = {});

// The notice of a guide or address the desktop could not open: where it is, how to open it.
void reportUnopened(QWidget* parent, const QUrl& target);

// A support link: opens the support address when one is built in, else as openUserGuide.
void openSupport(QWidget* parent, const UrlOpener& open = {});

} // namespace lx40
