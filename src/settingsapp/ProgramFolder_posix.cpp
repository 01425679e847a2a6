/*
 * Answers the folder questions on POSIX systems from the kernel's permission check and the user's
 * environment.
 */
#include "settingsapp/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace lx40 {

QStringList installedProgramsFolders() {
    return {};
}

bool folderTakesNewFiles(const QString& folder) {
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // Making an entry in a directory takes write and search permission together, hence both flags.
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK | X_OK) == 0;
}

QString userSettingsFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty() && QDir::isAbsolutePath(config))
        return config;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace lx40
