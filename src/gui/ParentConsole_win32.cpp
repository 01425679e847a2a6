/*
 * Attaches to the parent's console and reopens stdout there, unless stdout already has a usable
 * handle, such as a redirected file.
 */
#include "gui/ParentConsole.h"

#include <windows.h>

namespace lx40 {

void reachParentConsole(std::FILE* out) {
    if (out != stdout)
        return;
    const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN)
        return;
    if (AttachConsole(ATTACH_PARENT_PROCESS))
        std::freopen("CONOUT$", "w", stdout);
}

} // namespace lx40
