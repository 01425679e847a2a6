#include "cli/SerialCommands.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"
#include "upload/ClockUpload.h"

#include <ctime>

namespace lx40::cli {

namespace {

// "H:MM" or "HH:MM", 0:00 to 23:59.
bool parseTime(const std::string& text, int& hour, int& minute) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != colon && (text[i] < '0' || text[i] > '9'))
            return false;
    hour = std::stoi(text.substr(0, colon));
    minute = std::stoi(text.substr(colon + 1));
    return hour <= 23 && minute <= 59;
}

} // namespace

int cmdTime(const std::vector<std::string>& args, CommandIo io) {
    const SerialArgs a = parseSerialArgs(args, {});
    if (!a.error.empty())
        return usageError(io, "time", a.error);
    if (a.positionals.size() > 1)
        return usageError(io, "time", "give at most one time of day");
    if (!a.port)
        return usageError(io, "time", "--port is missing");
    int hour = 0, minute = 0;
    if (a.positionals.empty()) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
#ifdef _WIN32
        localtime_s(&local, &now);
#else
        localtime_r(&now, &local);
#endif
        hour = local.tm_hour;
        minute = local.tm_min;
    } else if (!parseTime(a.positionals[0], hour, minute)) {
        return usageError(io, "time", "\"" + a.positionals[0] + "\" is no time of day (H:MM)");
    }
    TComPort port;
    port.AllowConsole = a.allowConsole.value_or("");
    TerminalHooks hooks(port, io.err, false);
    const SendResult r = uploadClock(*a.port, hour, minute, hooks, port);
    return finishSend(io, r, port, clockPacket(hour, minute).size());
}

} // namespace lx40::cli
