// The upload burst to the display: open the port at the baud of the display version, optionally
// pulse DTR (Alt held), write the empty packet and the packet, pause, close, wait until closed.
// Driven through UploadHooks, so the window, the terminal and tests each supply cursor, buttons,
// message processing, the Alt key, sleeping and notices. Runs on the thread that owns the
// TComPort; the results say what happened (port failure with the operating system's reason,
// write failures) for a caller that wants to act on it.
#pragma once

#include "seriallink/CommError.h"
#include "settings/DisplaySettings.h"
#include "settings/PacketFields.h"
#include "settings/SettingsPacket.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lx40 {

class TComPort;

class UploadHooks {
public:
    virtual ~UploadHooks() = default;
    virtual void SetBusyCursor(bool on) = 0;
    // The upload and display-test buttons.
    virtual void SetButtonsEnabled(bool enabled) = 0;
    // Handles pending events; also where serial events are handed over to this thread.
    virtual void ProcessMessages() = 0;
    virtual bool IsAltHeld() = 0;
    // A plain pause of the calling thread.
    virtual void Sleep(int ms) = 0;
    // The port did not open, so nothing was sent; reason: why, as the serial link's fields.
    // Each front end words it in its own language (and each program in its own words).
    virtual void ShowOpenFailure(const CommError& reason) = 0;
    // The packet builder refused the settings (nothing is sent), worded from its fields.
    virtual void ShowRefusal(const PacketResult& refusal) = 0;
};

struct SendResult {
    std::string port;       // the port it went to (or should have), as named
    std::uint32_t baud = 0; // the line's rate
    std::size_t bytes = 0;  // bytes the port took for writing
    bool opened = false;
    CommError openError; // why the port did not open
    // The first write the driver refused. The sequence still runs to its end.
    CommError writeError;
    // Why the bytes written may not have left the line at the close (the line hung up, what was
    // left was discarded).
    CommError closeError;
    // The DTR pulse asked for (Alt held) could not be given: the device has no modem lines or
    // refused; the pause after the pulse was skipped, the packets were still written.
    CommError dtrError;
    // True when the port opened, every write was taken and left the line, and the DTR pulse
    // asked for was given.
    bool ok() const { return opened && writeError.ok() && closeError.ok() && dtrError.ok(); }
};

// Sets port and baud and opens the port; true when it is connected afterwards (an open that
// throws counts as not connected, LastError() says why).
bool openForUpload(TComPort& comPort, std::string_view port, std::uint32_t baud);

// Closes the port (written bytes leave the line first), handles pending events, then sleeps
// in 10 ms steps, handling events between them, until the port reports closed or 1001 steps
// have passed. Returns why written bytes may not have left the line (TComPort::CloseError).
CommError closeAndWaitClosed(TComPort& comPort, UploadHooks& hooks);

// Writes "<>" and then packet to port, with the pauses and the optional DTR pulse, and closes it.
// A port that does not open: ShowOpenFailure, nothing written, buttons and cursor untouched.
SendResult sendpacket(std::string_view port, int verziogroupIndex, std::string_view packet,
                      UploadHooks& hooks, TComPort& comPort);

// The display test: sendpacket with the display-test packet "<,<<>"; nothing is saved.
SendResult displayTest(std::string_view port, int verziogroupIndex, UploadHooks& hooks,
                       TComPort& comPort);

struct UploadResult {
    bool refused = false; // the settings could not be packed (notice shown); nothing sent
    SendResult send;
    // The caller saves the settings to the tool settings file whenever this is true, also
    // when the port did not open.
    bool ShouldSave() const { return !refused; }
};

// The upload of a settings set: a comma as terminating or mandatory character (or another
// refusal of the packet builder) is shown (ShowRefusal) and ends it; else the packet goes to
// settings.Comport_up at the baud of settings.verziogroup.
UploadResult uploadSettings(const DisplaySettings& settings, UploadHooks& hooks, TComPort& comPort);

} // namespace lx40
