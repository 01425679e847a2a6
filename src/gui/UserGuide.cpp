#include "gui/UserGuide.h"

#include "gui/DesktopIntegration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lx40 {

QString userGuideLanguageCode(UiLanguage language) {
    return language == UiLanguage::English ? QStringLiteral("en") : QStringLiteral("hu");
}

QString userGuideFile(UiLanguage language, const QString& programDir) {
    const QString page = userGuideLanguageCode(language) + QStringLiteral("/index.html");
    const QDir dir(programDir);
    for (const QString& candidate : {QStringLiteral("../share/lx40/guide/"),
                                     QStringLiteral("../../guide/"), QStringLiteral("guide/")}) {
        const QFileInfo file(dir.filePath(candidate + page));
        if (file.isFile())
            return file.canonicalFilePath();
    }
    return {};
}

QUrl userGuideUrl() {
    const QString file = userGuideFile(installedLanguage(), QCoreApplication::applicationDirPath());
    return file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file);
}

QString supportAddress() {
    return QStringLiteral(LX40_SUPPORT_URL);
}

QUrl supportTarget() {
    const QString address = supportAddress();
    return address.isEmpty() ? userGuideUrl() : QUrl(address);
}

bool openLocalOrWeb(const QUrl& url) {
    return !url.isEmpty() && DesktopIntegration::openUrl(url);
}

} // namespace lx40
