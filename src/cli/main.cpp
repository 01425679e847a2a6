// lx40: the display settings tool's core calls for scripts and checks.
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/DisplayCommands.h"
#include "cli/SerialCommands.h"
#include "cli/HelpCommand.h"
#include "cli/ScaleCommands.h"
#include "seriallink/PortRelease.h"
#include "settings/TerminalText.h"

#include <array>
#include <iostream>

#ifndef LX40_VERSION
#define LX40_VERSION "0.0"
#endif

namespace lx40::cli {
namespace {

// One line per command.
constexpr std::array kCommands = {
    Command{"packet", cmdPacket, "[FILE]",
            "print the settings packet of a settings file (defaults without one)"},
    Command{"show", cmdShow, "FILE", "print every setting of a settings file as key=value"},
    Command{"set", cmdSet, "FILE KEY=VALUE...",
            "change settings in a settings file (created when missing)"},
    Command{"ports", cmdPorts, "[--names|--details]", "list the serial ports of this PC"},
    Command{"upload", cmdUpload, "FILE --port P [--old|--new] [--dtr-pulse] [--allow-console DEV]",
            "upload the settings of a file to the display"},
    Command{"test", cmdTest, "--port P [--old] [--dtr-pulse] [--allow-console DEV]", "start the display's LED test"},
    Command{"time", cmdTime, "[H:MM] --port P [--allow-console DEV]", "set the display's clock (now by default)"},
#ifndef _WIN32
    Command{"monitor", cmdMonitor, "--pty|--port P [--old] [--json] [--allow-console DEV]",
            "act as the display and print every packet it receives", kMonitorDetails},
#endif
    Command{"scale", cmdScale,
            "--pty|--port P [--baud B] [--frame F] [--format NAME] [--weight WEIGHTS] | --formats",
            "act as a scale that sends weight records continuously", kScaleDetails},
    Command{"analyse", cmdAnalyse, "--port P [--seconds N] [--wait-error N] [--json] [--allow-console DEV]",
            "listen to a scale's line and propose the display's line settings", kAnalyseDetails},
    Command{"preview", cmdPreview, "FILE [RECORD...|--raw]",
            "show what the display makes of scale records (standard input without RECORD)"},
    Command{"help", cmdHelp, "[COMMAND]", "print the manual's part on a command"},
};

} // namespace

const Command* findCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name)
            return &c;
    return nullptr;
}

namespace {

void printHelp(std::ostream& out) {
    out << "Usage: lx40 COMMAND [ARGUMENTS]\n"
           "       lx40 --help | --version\n\n"
           "Commands:\n";
    for (const Command& c : kCommands) {
        std::string line = "  " + std::string(c.name) + " " + std::string(c.usage);
        if (line.size() < 28)
            line.resize(28, ' ');
        else
            line += "  ";
        out << line << c.summary << "\n";
    }
    out << "\nSettings files (.lx4) are read and written in code page 1250; output is UTF-8.\n"
           "Exit status: 0 success, 1 failure, 2 wrong command line.\n";
}

} // namespace

int usageError(CommandIo io, std::string_view command, std::string_view message) {
    io.err << "lx40: " << terminalSafe(message) << "\n";
    if (const Command* c = findCommand(command))
        io.err << "Usage: lx40 " << c->name << " " << c->usage << "\n";
    else
        io.err << "Try 'lx40 --help'.\n";
    return kExitUsage;
}

int failure(CommandIo io, std::string_view message) {
    io.err << "lx40: " << terminalSafe(message) << "\n";
    return kExitFailure;
}

int run(const std::vector<std::string>& arguments) {
    CommandIo io{std::cout, std::cerr};
    if (arguments.empty())
        return usageError(io, "", "no command given");
    const std::string_view first = arguments[0];
    if (first == "--help" || first == "-h" || (first == "help" && arguments.size() == 1)) {
        printHelp(std::cout);
        return kExitOk;
    }
    if (first == "--version") {
        std::cout << "lx40 " LX40_VERSION "\n";
        return kExitOk;
    }
    const Command* cmd = findCommand(first);
    if (!cmd)
        return usageError(io, "", "unknown command \"" + std::string(first) + "\"");
    const std::vector<std::string> args(arguments.begin() + 1, arguments.end());
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::cout << "Usage: lx40 " << cmd->name << " " << cmd->usage << "\n"
                      << cmd->summary << "\n";
            if (!cmd->details.empty())
                std::cout << "\n" << cmd->details << "\n";
            return kExitOk;
        }
    }
    const int status = cmd->run(args, io);
    std::cout.flush();
    if (!std::cout)
        return failure(io, "cannot write the output");
    return status;
}

} // namespace lx40::cli

int main(int argc, char** argv) {
    // Ctrl-C, a closed terminal or SIGTERM during an upload leave the port free.
    lx40::InstallReleaseOnSignals();
    // The texts are UTF-8 (Hungarian messages, settings shown as text): so is what the terminal
    // shows, and so are the arguments taken.
    lx40::cli::setUpConsole();
    return lx40::cli::run(lx40::cli::commandLineArguments(argc, argv));
}
