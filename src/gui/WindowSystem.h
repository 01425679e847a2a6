// Whether a window can be shown at all, asked before QApplication exists: without a window
// system Qt ends the program with a list of platform plugins, which tells a user little.
#pragma once

#include <string>

namespace lx40 {

// On Linux and other X11/Wayland systems: true when QT_QPA_PLATFORM chooses a platform or
// DISPLAY or WAYLAND_DISPLAY names a display. Elsewhere (Windows) always true.
bool WindowSystemAvailable();

// What to tell a user of `program` when no window can be shown, and what to use instead:
// `instead` (lines ending with "\n") when given, else the commands of lx40 that do the
// settings tools' work.
std::string NoWindowSystemMessage(const std::string& program, const std::string& instead = {});

} // namespace lx40
