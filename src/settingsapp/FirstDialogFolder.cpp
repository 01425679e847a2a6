#include "settingsapp/FirstDialogFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace lx40 {

namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

bool folderWritable(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
#ifdef Q_OS_UNIX
    // The kernel's answer for this user: mode, ACLs and a read-only mount included.
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
#else
    return info.isWritable();
#endif
}

QString firstDialogFolder(const QString& programFolder,
                          const std::function<bool(const QString&)>& writable,
                          const QString& documents, const QString& home,
                          const QStringList& installed) {
    if (!programFolder.isEmpty() && !isInFolders(programFolder, installed) &&
        writable(programFolder))
        return withSlash(programFolder);
    const QString docs = documents.isEmpty()
                             ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                             : documents;
    if (!docs.isEmpty() && QFileInfo(docs).isDir())
        return withSlash(docs);
    return withSlash(home.isEmpty() ? QDir::homePath() : home);
}

} // namespace lx40
