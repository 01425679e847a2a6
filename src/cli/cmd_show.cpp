#include "cli/Command.h"
#include "cli/SettingsInput.h"

#include "settings/Cp1250.h"
#include "settings/SettingsFile.h"

#include <cstdio>

namespace lx40::cli {

namespace {

// The value with its control characters (C0, DEL, C1) written as \xHH or \uHHHH, so that a
// file cannot send escape sequences to the terminal.
std::string escapeControls(std::string_view utf8) {
    std::string out;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const auto cp = utf8Next(utf8, pos);
        char buf[16];
        if (!cp) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(utf8[at]));
            out += buf;
            pos = at + 1;
        } else if (*cp < 0x20 || *cp == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(*cp));
            out += buf;
        } else if (*cp >= 0x80 && *cp <= 0x9F) {
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*cp));
            out += buf;
        } else {
            out.append(utf8.substr(at, pos - at));
        }
    }
    return out;
}

} // namespace

int cmdShow(const std::vector<std::string>& args, CommandIo io) {
    if (args.size() != 1)
        return usageError(io, "show", args.empty() ? "no file given" : "too many arguments");
    DisplaySettings s;
    if (const int status = loadSettingsArgument(args[0], io, s); status != kExitOk)
        return status;
    for (const auto& [key, value] : settingsKeyValues(s))
        io.out << key << "=" << escapeControls(value) << "\n";
    return kExitOk;
}

} // namespace lx40::cli
