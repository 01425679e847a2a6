/*
 * Answers the folder questions on Windows from environment variables, a trial file and Qt's
 * standard paths.
 */
#include "settingsapp/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace lx40 {

QStringList installedProgramsFolders() {
    QStringList out;
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "ProgramW6432"}) {
        const QString folder = qEnvironmentVariable(name);
        // Several of these variables can name the same folder, which is then listed once.
        if (!folder.isEmpty() && !out.contains(folder, Qt::CaseInsensitive))
            out << folder;
    }
    return out;
}

bool folderTakesNewFiles(const QString& folder) {
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("lx40led-XXXXXX.tmp")));
    // The file is gone again when `probe` is destroyed on return.
    return probe.open();
}

QString userSettingsFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace lx40
