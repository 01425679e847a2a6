// What the program's own folder may hold. A folder of installed programs (Program Files on
// Windows) holds no file of the user's, even where this user may write in it (a program started
// elevated, a lax access list): the tool settings file and the dialogs' first folder are then
// the user's own. GUI thread.
#pragma once

#include <QString>
#include <QStringList>

namespace lx40 {

// The folders programs are installed in: on Windows the Program Files folders the environment
// names; none on Linux, where an installed program's folder (/usr/bin) is not the user's to
// write anyway. Platform part: ProgramFolder_win32.cpp, ProgramFolder_posix.cpp.
QStringList installedProgramsFolders();

// Whether `folder` is one of `roots` or lies below one; separators of either kind, letters
// compared without case (as Windows names them).
bool isInFolders(const QString& folder, const QStringList& roots);

// Whether this user can make a file in `folder` (false when it is no folder). The one answer
// the tool settings file and the dialogs' first folder both take: on Linux the kernel's (mode,
// access lists and a read-only mount included); on Windows by making a file and removing it,
// since a folder's read-only flag says nothing and its access list is what refuses.
bool folderTakesNewFiles(const QString& folder);

// The folder that holds the user's own settings of the programs: %LOCALAPPDATA% on Windows,
// $XDG_CONFIG_HOME (an absolute one) or ~/.config on Linux.
QString userSettingsFolder();

} // namespace lx40
