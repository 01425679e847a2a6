/*
 * Builds the packet before touching port or cursor, so a refused time has no side effects. After a
 * successful open every path runs through pause, close and cursor reset.
 */
#include "upload/ClockUpload.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"

#include <cerrno>

namespace lx40 {

SendResult uploadClock(std::string_view port, int hour, int minute, UploadHooks& hooks,
                       TComPort& comPort) {
    SendResult result;
    result.port = std::string(port);
    result.baud = kClockBaud;
    const std::string packet = clockPacket(hour, minute);
    // An empty packet means the time was refused; the generic errno text is then replaced by a
    // more exact one.
    if (packet.empty()) {
        result.writeError = CommError::FromErrno(EINVAL, "clock", "");
        result.writeError.text = "no such time of day";
        return result;
    }
    hooks.SetBusyCursor(true);
    if (!openForUpload(comPort, port, kClockBaud)) {
        result.openError = comPort.LastError();
        hooks.SetBusyCursor(false);
        hooks.ShowOpenFailure(result.openError);
        return result;
    }
    result.opened = true;
    // A refused write leaves bytes at 0 but does not return, since the port must still be closed.
    if (comPort.SendString(packet))
        result.bytes = packet.size();
    else
        result.writeError = comPort.LastIoError();
    hooks.Sleep(100);
    hooks.ProcessMessages();
    result.closeError = closeAndWaitClosed(comPort, hooks);
    hooks.SetBusyCursor(false);
    return result;
}

} // namespace lx40
