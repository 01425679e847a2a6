#include "cli/Command.h"

#include "settings/SettingsFile.h"

namespace lx40::cli {

int cmdShow(const std::vector<std::string>& args, CommandIo io) {
    if (args.size() != 1)
        return usageError(io, "show", args.empty() ? "no file given" : "too many arguments");
    const SettingsLoad l = loadSettingsFile(args[0], std::nullopt);
    if (!l.status)
        return failure(io, l.status.message);
    for (const auto& [key, value] : settingsKeyValues(l.settings))
        io.out << key << "=" << value << "\n";
    return kExitOk;
}

} // namespace lx40::cli
