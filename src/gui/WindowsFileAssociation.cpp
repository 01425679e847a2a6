#include "gui/WindowsFileAssociation.h"

#include "gui/DesktopIntegration.h"

namespace lx40 {

QList<RegistryDefault> windowsFileAssociation(const QString& executable) {
    QString exe = executable;
    exe.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QString type = QStringLiteral("LX40File");
    const QString classes = QStringLiteral("Software\\Classes\\");
    return {
        {classes + QStringLiteral(".lx4"), type},
        {classes + type, QString::fromLatin1(kSettingsMimeComment)},
        {classes + type + QStringLiteral("\\DefaultIcon"), exe},
        {classes + type + QStringLiteral("\\shell\\open\\command"),
         QLatin1Char('"') + exe + QStringLiteral("\" \"%1\"")},
    };
}

} // namespace lx40
