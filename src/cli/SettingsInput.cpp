#include "cli/SettingsInput.h"

#include "settings/SettingsFile.h"

#include <cerrno>
#include <cstring>

namespace lx40::cli {

int loadSettingsArgument(const std::string& path, CommandIo io, DisplaySettings& settings) {
    const SettingsLoad l = loadSettingsFile(path, std::nullopt);
    if (!l.status.ok())
        return failure(io, l.status.Describe());
    if (!l.existed)
        return failure(io, "cannot read " + path + ": " + std::strerror(ENOENT));
    if (!l.hasSection)
        return failure(io, path + " holds no settings (no section [" +
                               std::string(kSettingsSection) + "])");
    settings = l.settings;
    return kExitOk;
}

} // namespace lx40::cli
