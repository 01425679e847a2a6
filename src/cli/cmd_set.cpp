#include "cli/Command.h"
#include "cli/CommandLine.h"

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

namespace lx40::cli {

int cmdSet(const std::vector<std::string>& arguments, CommandIo io) {
    std::vector<std::string> args; // FILE KEY=VALUE...
    CommandLine line("set");
    line.positionals("FILE KEY=VALUE", args);
    if (const auto status = line.parse(arguments, io))
        return *status;
    if (args.size() < 2)
        return usageError(io, "set", args.empty() ? "no file given" : "no KEY=VALUE given");

    // Check the whole command line before touching the file.
    std::vector<std::pair<std::string, std::string>> changes;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0)
            return usageError(io, "set", "\"" + args[i] + "\" is not KEY=VALUE");
        std::string key = args[i].substr(0, eq);
        DisplaySettings probe;
        if (applySettingsKey(probe, key, "", std::nullopt) == KeyApply::UnknownKey)
            return usageError(io, "set", "unknown key \"" + key + "\"");
        // The value as the file reader would see it once written.
        std::string value = IniFile::profileValue(args[i].substr(eq + 1));
        if (const IoResult check = checkSettingsValue(key, value); !check.ok())
            return usageError(io, "set", check.Describe());
        changes.emplace_back(std::move(key), std::move(value));
    }

    // Read, change and write under the file's lock, so that a concurrent change of other
    // keys (another lx40 set, a window) is kept; only the named keys' lines change.
    const IoResult r = setSettingsKeys(args[0], changes);
    if (!r.ok())
        return failure(io, r.Describe());
    return kExitOk;
}

} // namespace lx40::cli
