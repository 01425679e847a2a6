// `lx40 help [COMMAND]`: a command's part of the lx40 manual, from the same source as the
// manual page lx40(1), which is built into the program.
#pragma once

#include "cli/Command.h"

#include <string_view>

namespace lx40::cli {

// The markdown source of lx40(1).
std::string_view manualSource();

// `help COMMAND`: the command's part of the manual, or the command table's usage line and
// summary where the manual has none. (`help` alone is --help, answered by main.)
int cmdHelp(const std::vector<std::string>& args, CommandIo io);

} // namespace lx40::cli
