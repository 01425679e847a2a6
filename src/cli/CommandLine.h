// The command lines of lx40, read with CLI11: one parser for the program's own options and every
// command's options and arguments, and the one place that prints usage lines, usage errors and
// --help. A command declares what it takes on a CommandLine and parses its arguments; options
// are taken as "--name VALUE" and "--name=VALUE" alike. Single-threaded.
#pragma once

#include "cli/Command.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace lx40::cli {

// The command table (main.cpp), in the order --help lists it.
std::span<const Command> commands();

// What lx40 does with its whole command line: --help, --version, or the command named first.
int runCommandLine(const std::vector<std::string>& arguments, CommandIo io);

class CommandLine {
public:
    // The command whose arguments are read (its row of the command table gives usage and help).
    explicit CommandLine(std::string_view command);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // A flag such as --old; it takes no value.
    void flag(const std::string& name, bool& given);
    // An option with a text value. `needs` is the message for an option without its value, or
    // one `valid` refuses ("--port needs a port (COMn or a device path)"). The last one given
    // counts.
    void text(const std::string& name, std::optional<std::string>& value, std::string needs,
              std::function<bool(const std::string&)> valid = {});
    // A count in decimal digits (no sign, blank or hexadecimal prefix) from `min` to `max`.
    void number(const std::string& name, int& value, int min, int max, std::string needs);
    // Every argument that is no option, in order.
    void positionals(const std::string& name, std::vector<std::string>& values);

    // Reads `args` (what follows the command's name). nullopt: the command goes on; otherwise
    // the exit status after --help (kExitOk) or a usage error (kExitUsage) was printed.
    std::optional<int> parse(const std::vector<std::string>& args, CommandIo io);

private:
    std::string m_command;
    std::unique_ptr<CLI::App> m_app; // CLI11 is included by CommandLine.cpp alone
    std::vector<std::pair<std::string, std::string>> m_needs; // option name, message
};

// A count as a user writes it: decimal digits only, at most 9 of them; nullopt for anything else.
std::optional<int> plainNumberArgument(std::string_view text);

} // namespace lx40::cli
