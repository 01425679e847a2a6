#include "cli/SettingsInput.h"

#include "settings/SettingsFile.h"
#include "settings/TerminalText.h"

#include <cerrno>
#include <cstring>

namespace lx40::cli {

int loadSettingsArgument(const std::string& path, CommandIo io, DisplaySettings& settings) {
    const SettingsLoad l = loadSettingsFile(path, std::nullopt);
    switch (l.absence()) {
    case SettingsAbsence::Unreadable:
        return failure(io, l.status.Describe());
    case SettingsAbsence::Missing:
        return failure(io, "cannot read " + path + ": " + std::strerror(ENOENT));
    case SettingsAbsence::NotText:
        return failure(io, path + " holds no settings (not a text file)");
    case SettingsAbsence::NoSection:
        return failure(io, path + " holds no settings (no section [" +
                               std::string(kSettingsSection) + "])");
    case SettingsAbsence::None:
        break;
    }
    settings = l.settings;
    return kExitOk;
}

int settingsPacketOf(const std::string& path, const DisplaySettings& settings, CommandIo io,
                     std::string& packet) {
    const PacketResult p = buildSettingsPacket(settings);
    if (p.ok()) {
        packet = p.packet;
        return kExitOk;
    }
    if (p.error != PacketError::NotInList) {
        // The refusal is the message the window shows, as it stands.
        io.err << terminalSafe(p.message) << "\n";
        return kExitFailure;
    }
    const std::string range = "0.." + std::to_string(p.last);
    const std::string why = p.value < 0 ? p.field + " selects no item of its list (" + range +
                                              "): the value stored is outside it"
                                        : p.field + " is " + std::to_string(p.value) +
                                              ", no item of its list (" + range + ")";
    io.err << "lx40: "
           << terminalSafe((path.empty() ? "" : path + ": ") + why +
                           "; the display takes no such packet, nothing was sent")
           << "\n";
    return kExitUsage;
}

} // namespace lx40::cli
