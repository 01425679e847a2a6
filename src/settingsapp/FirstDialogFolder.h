// The folder the open and save dialogs start in when the tool settings file names none: the
// program's folder where this user may write in it and it is no folder of installed programs,
// else the user's documents folder (home where that does not exist), so that an installed copy
// (/usr/bin, Program Files) never offers a folder a save must fail in or should not go to.
// GUI thread (reads the file system).
#pragma once

#include "settingsapp/ProgramFolder.h"

#include <QString>

#include <functional>

namespace lx40 {

// The first folder, ending with "/". `writable` tells whether a folder may be written
// (folderTakesNewFiles unless a test replaces it); `documents` and `home` default to the user's
// documents folder and home folder; `installed` the folders of installed programs.
QString firstDialogFolder(const QString& programFolder,
                          const std::function<bool(const QString&)>& writable = folderTakesNewFiles,
                          const QString& documents = {}, const QString& home = {},
                          const QStringList& installed = installedProgramsFolders());

} // namespace lx40
