// Loading the settings file a command was given. A file that is missing, cannot be read or
// holds no section "LX4" is an error: a typo must not pass for a file of defaults.
#pragma once

#include "cli/Command.h"
#include "settings/DisplaySettings.h"

#include <string>

namespace lx40::cli {

// Fills `settings` from `path`; kExitOk, or kExitFailure after saying why on err.
int loadSettingsArgument(const std::string& path, CommandIo io, DisplaySettings& settings);

} // namespace lx40::cli
