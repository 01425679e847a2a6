// The commands of `lx40`: each is one function in its own cmd_<name>.cpp, listed once in
// the command table of main.cpp, or, where only some platforms have it, in its platform file
// (platformCommands, DisplayCommands.h). A command writes results to `out` and messages to `err`
// (UTF-8) and returns the exit status: kExitOk, kExitFailure or kExitUsage. Single-threaded.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lx40::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the command could not do its work
inline constexpr int kExitUsage = 2;   // the command line was wrong

struct CommandIo {
    std::ostream& out;
    std::ostream& err;
};

// args: what follows the command name.
using CommandFn = int (*)(const std::vector<std::string>& args, CommandIo io);

struct Command {
    std::string_view name;
    CommandFn run;
    std::string_view usage;   // arguments after the name, e.g. "[FILE]"
    std::string_view summary; // one line for --help
    std::string_view details = {}; // more for the command's own --help
};

// The command table's row for `name`, or null. The table, usage lines, usage errors and --help
// are CommandLine's (CommandLine.h), where every command reads its arguments.
const Command* findCommand(std::string_view name);

// Both print the message through terminalSafe: file names and arguments in it reach the terminal
// escaped.
// Prints "lx40: <message>" and the command's usage line to err; returns kExitUsage.
int usageError(CommandIo io, std::string_view command, std::string_view message);
// Prints "lx40: <message>" to err; returns kExitFailure.
int failure(CommandIo io, std::string_view message);

int cmdPacket(const std::vector<std::string>& args, CommandIo io);
int cmdShow(const std::vector<std::string>& args, CommandIo io);
int cmdSet(const std::vector<std::string>& args, CommandIo io);

} // namespace lx40::cli
