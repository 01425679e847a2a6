/*
 * Builds the registry keys and values that tie the .lx4 extension to a program, without writing
 * them.
 */
#include "gui/WindowsFileAssociation.h"

#include <QCoreApplication>

namespace lx40 {

QList<RegistryDefault> windowsFileAssociation(const QString& executable) {
    QString exe = executable;
    exe.replace(QLatin1Char('/'), QLatin1Char('\\'));
    // Links the entries: it is the extension's value and also the name of the key that the other
    // three sit at or below.
    const QString type = QStringLiteral("LX40File");
    const QString classes = QStringLiteral("Software\\Classes\\");
    return {
        {classes + QStringLiteral(".lx4"), type},
        // The type's name as Explorer shows it, in the window's language.
        {classes + type,
         QCoreApplication::translate("lx40::WindowsFileAssociation", "LX40 beállításfájl")},
        {classes + type + QStringLiteral("\\DefaultIcon"), exe},
        {classes + type + QStringLiteral("\\shell\\open\\command"),
         QLatin1Char('"') + exe + QStringLiteral("\" \"%1\"")},
    };
}

} // namespace lx40
