/*
 * Prints the settings of exactly one file as KEY=VALUE lines, in the order settingsKeyValues gives
 * them. A file that loadSettingsArgument refuses ends the command with its status, so defaults are
 * not shown in its place.
 */
#include "cli/Command.h"
#include "cli/CommandLine.h"
#include "cli/SettingsInput.h"

#include "settings/SettingsFile.h"
#include "settings/TerminalText.h"

namespace lx40::cli {

int cmdShow(const std::vector<std::string>& arguments, CommandIo io) {
    std::vector<std::string> args;
    CommandLine line("show");
    line.positionals("FILE", args);
    if (const auto status = line.parse(arguments, io))
        return *status;
    if (args.size() != 1)
        return usageError(io, "show", args.empty() ? "no file given" : "too many arguments");
    DisplaySettings s;
    if (const int status = loadSettingsArgument(args[0], io, s); status != kExitOk)
        return status;
    for (const auto& [key, value] : settingsKeyValues(s))
        io.out << key << "=" << terminalSafe(value) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
