/*
 * Checks the time of day before it touches the port, so a bad hour or minute returns with no
 * cursor change and no notice. Past that check both ways out restore the cursor, and an open
 * failure and a write failure travel in separate fields of the result.
 */
#include "settings/ClockUpload.h"

#include "seriallink/TComPort.h"

#include <cerrno>

namespace lx40 {

std::string clockPacket(int hour, int minute) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    std::string m = std::to_string(minute);
    if (m.size() < 2)
        m.insert(0, "0");
    return "<,H," + std::to_string(hour) + "," + m + ",>";
}

SendResult uploadClock(std::string_view port, int hour, int minute, UploadHooks& hooks,
                       TComPort& comPort) {
    SendResult result;
    const std::string packet = clockPacket(hour, minute);
    if (packet.empty()) {
        result.writeError = CommError::FromErrno(EINVAL, "clock", "");
        result.writeError.text = "no such time of day";
        return result;
    }
    hooks.SetBusyCursor(true);
    if (!openForUpload(comPort, port, kClockBaud)) {
        result.openError = comPort.LastError();
        hooks.SetBusyCursor(false);
        hooks.ShowNotice(kClockPortFailedMessage, result.openError.Describe());
        return result;
    }
    result.opened = true;
    if (!comPort.SendString(packet))
        result.writeError = comPort.LastIoError();
    hooks.Sleep(100);
    hooks.ProcessMessages();
    // The close runs even after a failed write. Its own error is kept only when nothing failed
    // before, so the first error wins.
    if (CommError closeError = closeAndWaitClosed(comPort, hooks); closeError && !result.writeError)
        result.writeError = std::move(closeError);
    hooks.SetBusyCursor(false);
    return result;
}

} // namespace lx40
