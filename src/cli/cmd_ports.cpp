#include "cli/SerialCommands.h"

#include "portlist/PortDetect.h"
#include "seriallink/SystemConsole.h"
#include "settings/TerminalText.h"

#include <iomanip>
#include <sstream>

namespace lx40::cli {

namespace {

void printDetails(CommandIo io, int number, const TDetectedPort& p) {
    io.out << ComName(number) << "\n";
    const auto field = [&](const char* name, const std::string& value) {
        if (!value.empty())
            io.out << "  " << std::left << std::setw(10) << name << terminalSafe(value) << "\n";
    };
    field("name", p.Name);
    field("device", p.DevicePath);
    field("source", portSourceName(p.Source));
    field("driver", p.Driver);
    field("usb id", p.UsbId);
    field("by-id", p.ByIdLink);
    if (p.IOLength > 0) {
        std::ostringstream io_;
        io_ << "0x" << std::hex << std::uppercase << p.IOBase << "-0x" << p.IOBase + p.IOLength - 1;
        field("i/o", io_.str());
    }
    if (p.HasIRQ)
        field("irq", std::to_string(p.IRQ));
    const std::string note = AccessNote(p);
    field("access",
          p.MayOpen ? (note.empty() ? "may open" : "may open; " + note) : "may not open: " + note);
}

} // namespace

int cmdPorts(const std::vector<std::string>& args, CommandIo io) {
    bool names = false, details = false;
    CommandLine line("ports");
    line.flag("--names", names);
    line.flag("--details", details);
    if (const auto status = line.parse(args, io))
        return *status;
    const PortAliases aliases = PortAliases::FromEnvironment();
    for (const AliasProblem& problem : aliases.Problems())
        io.err << "lx40: alias skipped: " << terminalSafe(problem.Describe()) << "\n";
    const std::string root = SystemRoot();
    std::vector<std::string> lines;
    ListComPorts(lines, names, root, &aliases);
    if (details) {
        for (int n = 1; n <= kHighestComNumber; ++n) {
            const TDetectedPort& p = DetectedPorts()[static_cast<std::size_t>(n - 1)];
            if (!p.Name.empty())
                printDetails(io, n, p);
        }
    } else {
        // A port that carries the system console is marked: after its line with names, on err
        // in the plain list (whose lines are port names for scripts).
        for (const std::string& line : lines) {
            const auto number = ComNumberOf(line.substr(0, line.find(' ')));
            const bool console =
                number && DetectedPorts()[static_cast<std::size_t>(*number - 1)].Console;
            io.out << terminalSafe(line) << (console && names ? "  [system console]" : "") << "\n";
            if (console && !names)
                io.err << "lx40: " << line << " " << kConsoleNote << "\n";
        }
    }
    if (lines.empty())
        io.err << "lx40: no serial port found"
               << (root == "/" ? "" : " below " + terminalSafe(root)) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
