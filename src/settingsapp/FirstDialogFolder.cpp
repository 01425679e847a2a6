/*
 * Tries the program's folder, then documents, then home, and returns the first that passes its
 * checks with a closing slash.
 */
#include "settingsapp/FirstDialogFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace lx40 {

namespace {

QString withSlash(QString folder) {
    // A path that already ends in a slash, such as the root "/", is not given a second one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

QString firstDialogFolder(const QString& programFolder,
                          const std::function<bool(const QString&)>& writable,
                          const QString& documents, const QString& home,
                          const QStringList& installed) {
    // The order matters: `writable` is asked only about a named folder outside the installed ones.
    if (!programFolder.isEmpty() && !isInFolders(programFolder, installed) &&
        writable(programFolder))
        return withSlash(programFolder);
    const QString docs = documents.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : documents;
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return withSlash(docs);
    // Last resort, returned without checking that it exists.
    return withSlash(home.isEmpty() ? QDir::homePath() : home);
}

} // namespace lx40
