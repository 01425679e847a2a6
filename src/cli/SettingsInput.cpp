/*
 * Turns a settings file into DisplaySettings and those settings into a packet, giving an exit
 * status at each step and a message on err when a step fails. The two steps are separate, so a
 * file can load well and still be refused when its packet is built. The refusal wording stands in
 * a function of its own, which the upload hooks for the terminal use too.
 */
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
        // The wording comes from the fixed ENOENT and not from errno, which other calls may have
        // changed since the load.
        return failure(io, "cannot read " + path + ": " + std::strerror(ENOENT));
    case SettingsAbsence::NotText:
        return failure(io, path + " holds no settings (not a text file)");
    case SettingsAbsence::NoSection:
        return failure(io, path + " holds no settings (no section [" +
                               std::string(kSettingsSection) + "])");
    case SettingsAbsence::None:
        break;
    }
    // Reached only for SettingsAbsence::None; on every error above, the caller's settings stay
    // untouched.
    settings = l.settings;
    return kExitOk;
}

std::string packetRefusalReason(const PacketResult& refusal) {
    switch (refusal.error) {
    case PacketError::None:
        break;
    case PacketError::Comma:
        return "a comma cannot be the terminating (tm) or the mandatory (kr) character: it "
               "would split the packet";
    case PacketError::ErrorText:
        return "the error text (ht) cannot hold a comma, \"<\", \">\" or a control character";
    case PacketError::ErrorTextLength:
        return "the error text (ht) is longer than " + std::to_string(kHtMaxChars) + " characters";
    case PacketError::Unencodable:
        return "the error text (ht) holds a character the display cannot show";
    case PacketError::NotInList: {
        const std::string range = "0.." + std::to_string(refusal.last);
        // A negative value is not printed, only said to lie outside the list. With last 5 and
        // field "pr", the value 9 gives "pr is 9, no item of its list (0..5)", while -1 gives "pr
        // selects no item of its list (0..5)" and the note on the stored value.
        return refusal.value < 0 ? refusal.field + " selects no item of its list (" + range +
                                       "): the value stored is outside it"
                                 : refusal.field + " is " + std::to_string(refusal.value) +
                                       ", no item of its list (" + range + ")";
    }
    }
    return {};
}

int settingsPacketOf(const std::string& path, const DisplaySettings& settings, CommandIo io,
                     std::string& packet) {
    const PacketResult p = buildSettingsPacket(settings);
    if (p.ok()) {
        packet = p.packet;
        return kExitOk;
    }
    io.err << "lx40: "
           << terminalSafe((path.empty() ? "" : path + ": ") + packetRefusalReason(p) +
                           "; the display takes no such packet, nothing was sent")
           << "\n";
    return p.error == PacketError::NotInList ? kExitUsage : kExitFailure;
}

} // namespace lx40::cli
