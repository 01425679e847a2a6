// Where a window program's answer to --help or --version goes. A Windows window program has no
// console of its own: when standard output leads nowhere, the answer goes to the console of the
// program that started it (cmd.exe, PowerShell), if any. On Linux standard output is always
// where the answer goes. Platform part: ParentConsole_win32.cpp, ParentConsole_xdg.cpp.
#pragma once

#include <cstdio>

namespace lx40 {

// Makes `out` (when it is stdout) lead to the starting program's console where it leads
// nowhere; any other stream is left as it is.
void reachParentConsole(std::FILE* out);

} // namespace lx40
