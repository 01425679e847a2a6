// The ttys that carry the kernel's console (kernel messages, often a login): the kernel lists
// them in /proc/consoles (name and device number) and /sys/class/tty/console/active (names).
// Such a port is never opened by accident: an opener refuses it unless the user named exactly
// that device to allow it. Reads below a RootedFs; any thread; an unreadable list is empty.
// On Windows there is no such list: nothing is refused.
#pragma once

#include "seriallink/CommError.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace lx40 {

class RootedFs;

// The note a port list gives such a port.
inline constexpr std::string_view kConsoleNote =
    "carries the system console: opened only with --allow-console naming its device";

struct ConsoleTty {
    std::string name;              // "ttyS0", as the kernel names it below /dev
    std::optional<dev_t> device;   // its device number, when /proc/consoles gives one
};

// The console ttys the tree below fs lists (virtual terminals tty0..tty63 left out: no serial
// line carries them).
std::vector<ConsoleTty> ConsoleTtys(const RootedFs& fs);

// Whether the device at the live path devicePath is one of consoles: by name below /dev (links
// followed) or by device number; /dev/console itself (5:1) always is.
bool IsConsoleDevice(const std::string& devicePath, const std::vector<ConsoleTty>& consoles);

// The consoles of the live system and, when LX40_SYSROOT names another tree, of that tree too.
std::vector<ConsoleTty> SystemConsoleTtys();

// Refuses to open devicePath when it carries a console (kind Console, the reason in the text and
// the way to allow it in the detail), unless `allowed` names the same device. No error otherwise.
CommError CheckConsoleClaim(const std::string& devicePath, const std::string& allowed);

} // namespace lx40
