/*
 * Finds the HTML guide on disk and hands its URL to a browser opener, with a notice when either
 * step fails. userGuidePlaces builds the candidate paths, userGuideFile takes the first that
 * exists, and userGuideUrl runs both for the installed language and the folder held in
 * g_programDir. That folder is the one piece of shared state; the disk is searched again on each
 * call, so a changed folder or language takes effect at once.
 */
#include "gui/UserGuide.h"

#include "gui/DesktopIntegration.h"
#include "gui/Notices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lx40 {

namespace {

QString g_programDir; // empty: the running program's folder

// An empty std::function throws when called, so `open` is tested first and the desktop's opener
// stands in for it.
bool openWith(const UrlOpener& open, const QUrl& url) {
    return open ? open(url) : DesktopIntegration::openUrl(url);
}

QString programDir() {
    // applicationDirPath needs the application object, so without a folder set this works only
    // once that object exists.
    return g_programDir.isEmpty() ? QCoreApplication::applicationDirPath() : g_programDir;
}

} // namespace

QString userGuideLanguageCode(UiLanguage language) {
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("hu");
}

QStringList userGuidePlaces(UiLanguage language, const QString& programDir) {
    const QString page = userGuideLanguageCode(language) + QStringLiteral("/index.html");
    const QDir dir(programDir);
    QStringList places;
    // For /opt/x/bin and English the results are /opt/x/share/lx40/guide/en/index.html,
    // /opt/guide/en/index.html and /opt/x/bin/guide/en/index.html.
    for (const QString& candidate : {QStringLiteral("../share/lx40/guide/"),
                                     QStringLiteral("../../guide/"), QStringLiteral("guide/")})
        places << QDir::cleanPath(dir.absoluteFilePath(candidate + page));
    return places;
}

QString userGuideFile(UiLanguage language, const QString& programDir) {
    for (const QString& place : userGuidePlaces(language, programDir)) {
        const QFileInfo file(place);
        // A folder of that name does not count. The canonical path also resolves symbolic links.
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

QString setUserGuideProgramDir(const QString& dir) {
    QString previous = g_programDir;
    g_programDir = dir;
    return previous;
}

QUrl userGuideUrl() {
    const QString file = userGuideFile(installedLanguage(), programDir());
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

QString supportAddress() {
    return QStringLiteral(LX40_SUPPORT_URL);
}

QUrl supportTarget() {
    const QString address = supportAddress();
    return address.isEmpty() ? userGuideUrl() : QUrl(address);
}

void reportUnopened(QWidget* parent, const QUrl& target) {
    const QString where =
        target.isLocalFile() ? QDir::toNativeSeparators(target.toLocalFile()) : target.toString();
    ShowNotice(QCoreApplication::translate(
                   "lx40::UserGuide",
                   "A felhasználói kézikönyvet nem sikerült megnyitni: a gép nem adott hozzá "
                   "böngészőt. A kézikönyv helye:\n%1\nNyissa meg egy böngészővel: másolja "
                   "a helyét a böngésző címsorába, vagy húzza a fájlt a böngésző ablakába.")
                   .arg(where),
               QString(), parent);
}

void openUserGuide(QWidget* parent, const UrlOpener& open) {
    const QUrl guide = userGuideUrl();
    if (!guide.isEmpty()) {
        if (!openWith(open, guide))
            reportUnopened(parent, guide);
        // Returns even when opening failed: reportUnopened has then spoken, and the notice below
        // is for a guide that was not found.
        return;
    }
    QStringList places;
    for (const QString& place : userGuidePlaces(installedLanguage(), programDir()))
        places << QDir::toNativeSeparators(place);
    ShowNotice(QCoreApplication::translate("lx40::UserGuide",
                                           "A felhasználói kézikönyv nem található. "
                                           "Keresett helyek:\n%1")
                   .arg(places.join(QLatin1Char('\n'))),
               QString(), parent);
}

void openSupport(QWidget* parent, const UrlOpener& open) {
    // Going through openUserGuide, rather than opening supportTarget(), gives a missing guide its
    // notice instead of handing an empty URL to the opener.
    if (supportAddress().isEmpty())
        openUserGuide(parent, open);
    else if (const QUrl target = supportTarget(); !openWith(open, target))
        reportUnopened(parent, target);
}

} // namespace lx40
