#include "cli/Command.h"
#include "cli/SettingsInput.h"

#include "settings/Cp1250.h"
#include "settings/SettingsPacket.h"

namespace lx40::cli {

int cmdPacket(const std::vector<std::string>& args, CommandIo io) {
    if (args.size() > 1)
        return usageError(io, "packet", "too many arguments");
    DisplaySettings s;
    if (!args.empty()) {
        if (const int status = loadSettingsArgument(args[0], io, s); status != kExitOk)
            return status;
    }
    const PacketResult p = buildSettingsPacket(s);
    if (!p.ok()) {
        // The refusal is the message the window shows, as it stands.
        io.err << p.message << "\n";
        return kExitFailure;
    }
    io.out << cp1250ToUtf8(p.packet) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
