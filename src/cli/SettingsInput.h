// Loading the settings file a command was given. A file that is missing, cannot be read or
// holds no section "LX4" is an error: a typo must not pass for a file of defaults.
#pragma once

#include "cli/Command.h"
#include "settings/DisplaySettings.h"
#include "settings/SettingsPacket.h"

#include <string>

namespace lx40::cli {

// Fills `settings` from `path`; kExitOk, or kExitFailure after saying why on err.
int loadSettingsArgument(const std::string& path, CommandIo io, DisplaySettings& settings);

// Why the packet builder refused, in English, naming the key at fault.
std::string packetRefusalReason(const PacketResult& refusal);

// The settings packet of `settings` (read from `path`, "" for the defaults) into `packet`;
// kExitOk, else says why on err (packetRefusalReason): a list field without an item of its list
// (a value the file holds out of range) gives kExitUsage naming the key, as `lx40 set` refuses
// such a value; the other refusals kExitFailure.
int settingsPacketOf(const std::string& path, const DisplaySettings& settings, CommandIo io,
                     std::string& packet);

} // namespace lx40::cli
