/*
 * Prints the settings packet for one settings file, or for default-constructed settings when no
 * file is named, converted from code page 1250 to UTF-8. A status other than kExitOk from loading
 * or encoding ends the command before the packet is printed.
 */
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/SettingsInput.h"

#include "settings/Cp1250.h"

namespace lx40::cli {

int cmdPacket(const std::vector<std::string>& arguments, CommandIo io) {
    std::vector<std::string> args;
    CommandLine line("packet");
    line.positionals("FILE", args);
    if (const auto status = line.parse(arguments, io))
        return *status;
    if (args.size() > 1)
        return usageError(io, "packet", "too many arguments");
    DisplaySettings s;
    if (!args.empty()) {
        if (const int status = loadSettingsArgument(args[0], io, s); status != kExitOk)
            return status;
    }
    std::string packet;
    if (const int status = settingsPacketOf(args.empty() ? "" : args[0], s, io, packet);
        status != kExitOk)
        return status;
    io.out << cp1250ToUtf8(packet) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
