// lx40: the display settings tool's core calls for scripts and checks.
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/Console.h"
#include "cli/DisplayCommands.h"
#include "cli/SerialCommands.h"
#include "cli/HelpCommand.h"
#include "cli/ScaleCommands.h"
#include "seriallink/PortRelease.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <span>
#include <vector>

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

std::span<const Command> commands() {
    // The platform's own commands follow "time".
    static const std::vector<Command> list = [] {
        std::vector<Command> all(kCommands.begin(), kCommands.end());
        const auto time = std::find_if(all.begin(), all.end(),
                                       [](const Command& c) { return c.name == "time"; });
        const std::span<const Command> own = platformCommands();
        all.insert(time + 1, own.begin(), own.end());
        return all;
    }();
    return list;
}

int run(const std::vector<std::string>& arguments) {
    CommandIo io{std::cout, std::cerr};
    const int status = runCommandLine(arguments, io);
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
