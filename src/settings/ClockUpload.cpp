#include "settings/ClockUpload.h"

#include "seriallink/TComPort.h"

#include <cerrno>
#include <exception>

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
    comPort.Port = std::string(port);
    comPort.Baud = kClockBaud;
    try {
        comPort.Open();
    } catch (const std::exception&) {
        // Only Connected() decides below.
    }
    if (!comPort.Connected()) {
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
    comPort.Close(); // lets the packet leave the line first
    hooks.ProcessMessages();
    for (int step = 0; step < 1001; ++step) {
        hooks.Sleep(10);
        if (!comPort.Connected())
            break;
        hooks.ProcessMessages();
    }
    hooks.SetBusyCursor(false);
    return result;
}

} // namespace lx40
