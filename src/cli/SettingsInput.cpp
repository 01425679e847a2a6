#include "cli/SettingsInput.h"

#include "settings/SettingsFile.h"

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

} // namespace lx40::cli
