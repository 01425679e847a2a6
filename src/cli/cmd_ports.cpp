#include "cli/SerialCommands.h"

#include "seriallink/PortDetect.h"

#include <iomanip>
#include <sstream>

namespace lx40::cli {

namespace {

void printDetails(CommandIo io, int number, const TDetectedPort& p) {
    io.out << ComName(number) << "\n";
    const auto field = [&](const char* name, const std::string& value) {
        if (!value.empty())
            io.out << "  " << std::left << std::setw(10) << name << value << "\n";
    };
    field("name", p.Name);
    field("device", p.DevicePath);
    field("source", p.Source);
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
    field("access", p.MayOpen ? (p.AccessNote.empty() ? "may open" : "may open; " + p.AccessNote)
                              : "may not open: " + p.AccessNote);
}

} // namespace

int cmdPorts(const std::vector<std::string>& args, CommandIo io) {
    const SerialArgs a = parseSerialArgs(args, {"--names", "--details"});
    if (!a.error.empty())
        return usageError(io, "ports", a.error);
    if (a.port || !a.positionals.empty())
        return usageError(io, "ports", "no arguments besides --names or --details");
    const PortAliases aliases = PortAliases::FromEnvironment();
    for (const std::string& problem : aliases.Problems())
        io.err << "lx40: alias skipped: " << problem << "\n";
    const std::string root = SystemRoot();
    std::vector<std::string> lines;
    ListComPorts(lines, a.Has("--names"), root, &aliases);
    if (a.Has("--details")) {
        for (int n = 1; n <= kHighestComNumber; ++n) {
            const TDetectedPort& p = DetectedPorts()[static_cast<std::size_t>(n - 1)];
            if (!p.Name.empty())
                printDetails(io, n, p);
        }
    } else {
        for (const std::string& line : lines)
            io.out << line << "\n";
    }
    if (lines.empty())
        io.err << "lx40: no serial port found" << (root == "/" ? "" : " below " + root) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
