// The Windows file association of settings files (*.lx4, type "LX40File"): the keys under
// HKEY_CURRENT_USER and the default (unnamed) string value each gets, in the order they are
// written. Plain data, built the same on every system so that it is tested everywhere.
#pragma once

#include <QList>
#include <QString>

namespace lx40 {

struct RegistryDefault {
    QString key;   // below HKEY_CURRENT_USER, backslash-separated: "Software\Classes\.lx4"
    QString value; // the key's default value
};

// The four keys for the settings tool at `executable` (any separators; written with
// backslashes): the extension, the type with its name ("LX40 beállításfájl", translated to the
// window's language), its icon (the executable's first) and its open command ("<exe>" "%1").
QList<RegistryDefault> windowsFileAssociation(const QString& executable);

} // namespace lx40
