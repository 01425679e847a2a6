// The port aliases that lead a tool to the virtual display: every port the tool can pick on this
// PC (the ports it lists, so also the one a loaded settings set selects) and the virtual
// display's own COM number all name its pseudo terminal, so that no byte reaches a real port.
// Reads the device tree; one thread at a time (port detection shares one table).
#pragma once

#include <string>

namespace lx40 {

// The virtual display's own port number: one no device maps to, so that a tool started without
// the aliases opens nothing rather than a real port.
inline constexpr int kVirtualDisplayComNumber = 200;

// "COM1=PATH;COM2=PATH;...;COM200=PATH": each port listed below `root` (as the tools list it,
// aliases of the environment included) and COM`ownNumber`, in ascending order, once each.
std::string virtualPortAliases(const std::string& path, const std::string& root, int ownNumber);

} // namespace lx40
