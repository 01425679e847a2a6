// The commands of lx40 that stand in for the display: `monitor` acts as the display on a pseudo
// terminal or a real port and prints every packet decoded; `preview` shows what the display
// makes of a scale's records under a settings file. Single-threaded.
#pragma once

#include "cli/Command.h"
#include "virtualport/VirtualPortAliases.h"

#include <span>

namespace lx40::cli {

int cmdPreview(const std::vector<std::string>& args, CommandIo io);

// The display's commands this platform has beyond the others, listed after "time": `monitor`
// where pseudo terminals and POSIX ports are (cmd_monitor_posix.cpp); none in lx40.exe
// (cmd_monitor_win32.cpp).
std::span<const Command> platformCommands();

// The COM number `monitor --pty` aliases besides the PC's own ports.
inline constexpr int kMonitorComNumber = kVirtualDisplayComNumber;

inline constexpr std::string_view kMonitorDetails =
    "Acts as the display: --pty creates a pseudo terminal and prints its path and a ready\n"
    "LX40_PORTS line for the tools, which leads every port this PC lists and COM200 to it;\n"
    "--port P listens on a real port (a USB adapter on the line).\n"
    "Listens at 9600 baud 8N1, or 2400 with --old. Every packet is printed decoded, with the time\n"
    "since the last restart; --json prints one JSON object a line instead.\n"
    "Like the display, it takes settings, the LED test and the clock only in the 6 seconds after\n"
    "a restart: the window opens when the monitor starts and again at each restart (Enter on its\n"
    "terminal, or the signal SIGUSR1); packets outside it are flagged. Ends on Ctrl-C or SIGTERM.";

} // namespace lx40::cli
