/*
 * Runs an upload from settings to closed port. uploadSettings() builds the packet and
 * displayTest() supplies a fixed one; both go through sendpacket(), which uses the open and close
 * helpers here. Failures are gathered in the result, and once the port is open none of them ends
 * the sequence early, so close, cursor and buttons get their turn.
 */
#include "upload/UploadSequence.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"

#include <exception>

namespace lx40 {

bool openForUpload(TComPort& comPort, std::string_view port, std::uint32_t baud) {
    comPort.Port = std::string(port);
    comPort.Baud = baud;
    // An exception is dropped here because callers fetch the reason from LastError() after a false
    // return.
    try {
        comPort.Open();
    } catch (const std::exception&) {
        // Only Connected() decides.
    }
    return comPort.Connected();
}

CommError closeAndWaitClosed(TComPort& comPort, UploadHooks& hooks) {
    comPort.Close(); // lets every written byte leave the line first
    hooks.ProcessMessages();
    // The sleeps add up to about 10 seconds at most, so a port that never reports closed cannot
    // hang the caller.
    for (int step = 0; step < 1001; ++step) {
        hooks.Sleep(10);
        if (!comPort.Connected())
            break;
        hooks.ProcessMessages();
    }
    return comPort.CloseError();
}

SendResult sendpacket(std::string_view port, int verziogroupIndex, std::string_view packet,
                      UploadHooks& hooks, TComPort& comPort) {
    SendResult result;
    result.port = std::string(port);
    result.baud = UploadBaud(verziogroupIndex);
    if (!openForUpload(comPort, port, result.baud)) {
        result.openError = comPort.LastError();
        hooks.ShowOpenFailure(result.openError);
        return result;
    }
    result.opened = true;
    // Adds up the bytes of accepted writes, so 2 plus the packet's size when both succeed. Only
    // the first write error is kept; a later one would hide the cause.
    const auto send = [&](std::string_view bytes) {
        if (comPort.SendString(bytes))
            result.bytes += bytes.size();
        else if (result.writeError.ok())
            result.writeError = comPort.LastIoError();
    };

    if (hooks.IsAltHeld()) {
        // A DTR pulse restarts displays wired for it; they then take the upload.
        // A device without modem lines cannot be pulsed; waiting for a restart that was never
        // asked for would only eat into the display's window.
        hooks.SetBusyCursor(true);
        if (comPort.SetDTR(true)) {
            hooks.Sleep(50);
            comPort.SetDTR(false);
            // Gives the restarted display time before the first bytes; the port stays open
            // meanwhile.
            hooks.Sleep(2500);
        } else {
            result.dtrError = comPort.LastIoError();
        }
        hooks.SetBusyCursor(false);
    }
    hooks.SetButtonsEnabled(false);
    hooks.SetBusyCursor(true);
    // The empty packet goes out on its own, with a pause before the real one.
    send(kEmptyPacket);
    hooks.Sleep(10);
    send(packet);
    hooks.ProcessMessages();
    hooks.Sleep(100);
    result.closeError = closeAndWaitClosed(comPort, hooks);
    hooks.SetBusyCursor(false);
    hooks.SetButtonsEnabled(true);
    return result;
}

SendResult displayTest(std::string_view port, int verziogroupIndex, UploadHooks& hooks,
                       TComPort& comPort) {
    return sendpacket(port, verziogroupIndex, kDisplayTestPacket, hooks, comPort);
}

UploadResult uploadSettings(const DisplaySettings& settings, UploadHooks& hooks,
                            TComPort& comPort) {
    UploadResult result;
    const PacketResult packet = buildSettingsPacket(settings);
    if (!packet.ok()) {
        // Returns with `send` at its defaults: not opened, 0 bytes.
        result.refused = true;
        hooks.ShowRefusal(packet);
        return result;
    }
    result.send =
        sendpacket(settings.Comport_up, settings.verziogroup, packet.packet, hooks, comPort);
    return result;
}

} // namespace lx40
