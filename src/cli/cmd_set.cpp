#include "cli/Command.h"

#include "settings/IniFile.h"
#include "settings/SettingsFile.h"

namespace lx40::cli {

int cmdSet(const std::vector<std::string>& args, CommandIo io) {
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
        changes.emplace_back(std::move(key), IniFile::profileValue(args[i].substr(eq + 1)));
    }

    const std::string& path = args[0];
    SettingsLoad l = loadSettingsFile(path, std::nullopt);
    if (!l.status)
        return failure(io, l.status.message);
    for (const auto& [key, value] : changes) {
        if (applySettingsKey(l.settings, key, value, std::nullopt) == KeyApply::DefaultTaken)
            io.err << "lx40: warning: \"" << value << "\" is not a valid value for " << key
                   << "; its default is used\n";
    }
    if (const IoResult r = savefile(path, l.settings); !r)
        return failure(io, r.message);
    return kExitOk;
}

} // namespace lx40::cli
