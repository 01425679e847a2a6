/*
 * Lists the serial ports that ListPorts finds below the system root, one line each or, with
 * --details, a block of fields. Aliases from the environment are read first and handed to the
 * listing; a bad alias is reported on err and does not stop it. Finding no port is also only a
 * message: the status stays kExitOk.
 */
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
        // Empty values are left out, so a block holds only what was detected.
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
        // The end address is inclusive: base 0x3F8 with length 8 prints 0x3F8-0x3FF. The length
        // check above matters, since length 0 would give an end below the base.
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
    const std::vector<PortListEntry> ports = ListPorts(root, &aliases);
    for (const PortListEntry& entry : ports) {
        // --details wins over --names, and its block carries no console mark of its own.
        if (details) {
            printDetails(io, entry.number, entry.port);
            continue;
        }
        // A port that carries the system console is marked: after its line with names, on err
        // in the plain list (whose lines are port names for scripts).
        const std::string line = PortListLine(entry.number, entry.port, names);
        const bool console = entry.port.Console;
        io.out << terminalSafe(line) << (console && names ? "  [system console]" : "") << "\n";
        if (console && !names)
            io.err << "lx40: " << line << " " << kConsoleNote << "\n";
    }
    if (ports.empty())
        io.err << "lx40: no serial port found"
               << (root == "/" ? "" : " below " + terminalSafe(root)) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
