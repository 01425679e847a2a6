#include "cli/Command.h"

#include "settings/Cp1250.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPacket.h"

namespace lx40::cli {

int cmdPacket(const std::vector<std::string>& args, CommandIo io) {
    if (args.size() > 1)
        return usageError(io, "packet", "too many arguments");
    DisplaySettings s;
    if (!args.empty()) {
        const SettingsLoad l = loadSettingsFile(args[0], std::nullopt);
        if (!l.status)
            return failure(io, l.status.message);
        s = l.settings;
    }
    const PacketResult p = buildSettingsPacket(s);
    if (!p) {
        // The refusal is the message the window shows, as it stands.
        io.err << p.message << "\n";
        return kExitFailure;
    }
    io.out << cp1250ToUtf8(p.packet) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
