/*
 * Sends one clock packet to a serial port from the command line. The arguments are checked first,
 * the time comes from the argument or from the PC's clock, and uploadClock does the sending. Its
 * result goes to finishSend, which supplies the return value.
 */
#include "cli/SerialCommands.h"

#include "cli/LocalTime.h"
#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"
#include "upload/ClockUpload.h"

namespace lx40::cli {

namespace {

// "H:MM" or "HH:MM", 0:00 to 23:59.
bool parseTime(const std::string& text, int& hour, int& minute) {
    const std::size_t colon = text.find(':');
    // The colon fixes the length: one or two characters before it and exactly two after, so "7:05"
    // (colon at 1, size 4) passes and "7:5" fails.
    if (colon == std::string::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != colon && (text[i] < '0' || text[i] > '9'))
            return false;
    // Only digits are left here, at most two on each side, so stoi can neither throw nor overflow.
    hour = std::stoi(text.substr(0, colon));
    minute = std::stoi(text.substr(colon + 1));
    return hour <= 23 && minute <= 59;
}

} // namespace

int cmdTime(const std::vector<std::string>& args, CommandIo io) {
    std::optional<std::string> portName, allowConsole;
    std::vector<std::string> times;
    CommandLine line("time");
    portOptions(line, portName, allowConsole);
    line.positionals("H:MM", times);
    if (const auto status = line.parse(args, io))
        return *status;
    if (times.size() > 1)
        return usageError(io, "time", "give at most one time of day");
    if (!portName)
        return usageError(io, "time", "--port is missing");
    int hour = 0, minute = 0;
    if (times.empty()) {
        const TimeOfDay now = localTimeOfDay();
        hour = now.hour;
        minute = now.minute;
    } else if (!parseTime(times[0], hour, minute)) {
        return usageError(io, "time", "\"" + times[0] + "\" is no time of day (H:MM)");
    }
    TComPort port;
    port.AllowConsole = allowConsole.value_or("");
    TerminalHooks hooks(port, io.err, false);
    const SendResult r = uploadClock(*portName, hour, minute, hooks, port);
    return finishSend(io, r, port, clockPacket(hour, minute).size());
}

} // namespace lx40::cli
