/*
 * Decides by text alone whether one folder lies in another, after bringing both paths to one form;
 * the disk is not consulted.
 */
#include "settingsapp/ProgramFolder.h"

#include <QDir>

namespace lx40 {

namespace {

// The folder with forward slashes, no trailing one, for comparing.
QString comparable(const QString& folder) {
    QString f = folder;
    f.replace(QLatin1Char('\\'), QLatin1Char('/'));
    f = QDir::cleanPath(f);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}

} // namespace

bool isInFolders(const QString& folder, const QStringList& roots) {
    const QString f = comparable(folder);
    for (const QString& root : roots) {
        if (root.isEmpty())
            continue;
        const QString r = comparable(root);
        // The added slash keeps "C:/Program Files2" from counting as a folder below "C:/Program
        // Files".
        if (f.compare(r, Qt::CaseInsensitive) == 0 ||
            f.startsWith(r + QLatin1Char('/'), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace lx40
