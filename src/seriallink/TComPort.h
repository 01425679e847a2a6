// TComPort: one serial port, opened by name with a set of line settings, written to, and (while
// open) reporting received data and modem-status changes as events. Every member is called on
// the owning thread (the thread that calls Open); every event runs on that thread too, handed
// over from the receive thread through HandOverQueue(), which the owner must drain when woken.
// Only SetTerminator throws (EComError); a port that will not open leaves Connected() false and
// LastError() holding the operating system's reason.
#pragma once

#include "seriallink/ComTypes.h"
#include "seriallink/CommBackend.h"
#include "seriallink/CommError.h"
#include "seriallink/EComError.h"
#include "seriallink/HandOver.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

class TCommThread;

class TComPort {
public:
    using TReceiveProc = std::function<void(const std::string& Data)>;
    using TStatusChanged = std::function<void(bool Status)>;
    using TNotifyEvent = std::function<void(TComPort& Sender)>;

    TComPort();
    // With a backend of the caller's (tests substitute one for the termios backend).
    explicit TComPort(CommBackendFactory factory);
    // Closes the port first when it is open (OnPortClose fires).
    ~TComPort();
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    // Line settings, applied at the next Open; a device that refuses them is not opened.
    std::string Port = "COM1"; // "COMn" or a device path beginning with "/"
    std::uint32_t Baud = 9600;
    std::uint8_t DataBits = 8;
    TParity Parity = ptNONE;
    TStopBit StopBits = sbONE;
    std::uint32_t WinQSizeIn = 8192;  // a request to the driver only
    std::uint32_t WinQSizeOut = 8192; // a request to the driver only
    TReceiveMode ReceiveMode = rmTERM;
    // A port that carries the system console is opened only when this names the same device
    // (a path, links followed): an explicit choice of the user, never a default.
    std::string AllowConsole;

    // Events (each fires only when assigned; all on the owning thread).
    TNotifyEvent OnPortOpen;  // at the end of a successful Open
    TNotifyEvent OnPortClose; // at the end of Close
    TReceiveProc ReceiveCallBack;
    TStatusChanged OnCTSChanged; // Status true: the line has become active
    TStatusChanged OnDSRChanged;
    TStatusChanged OnRingChanged;
    TStatusChanged OnRLSDChanged;
    TNotifyEvent OnError; // a line error, or Open failed

    // "#13#10" form: '#' and the decimal value of each byte.
    std::string Terminator() const;
    // Parses the "#<code>#<code>..." form (the first character is skipped whatever it is).
    // Throws EComError on a token that does not convert; the terminator is CR LF afterwards.
    void SetTerminator(std::string_view text);

    // Opens Port with the line settings and starts the receive thread; nothing when already
    // open. Success shows in Connected(); a failure fires OnError and fills LastError().
    void Open();
    // Lets written bytes leave the line (bounded), stops the receive thread and closes the
    // device, then fires OnPortClose. No other event fires once Close has begun. CloseError()
    // tells when written bytes may not have left the line.
    void Close();
    bool Connected() const { return m_connected; }

    // Hands every byte to the port, in order, without waiting for transmission. False (and
    // LastIoError() set) when not open or the driver refused; an empty text writes nothing.
    bool SendString(std::string_view bytes);
    // Raise (true) or drop (false) the line. False (and LastIoError() set, kind NoModemLines for
    // a device without modem lines) when not open or the device refused.
    bool SetDTR(bool on);
    bool SetRTS(bool on);

    // Why the last Open failed: errno, kind, the operating system's text, the device path tried
    // and, for a port in use, the program and process holding it.
    const CommError& LastError() const { return m_lastError; }
    // The last write or modem-line failure of the current opening; a hang-up of the line (kind
    // HungUp) as soon as it is seen, before OnError fires for it.
    const CommError& LastIoError() const { return m_lastIoError; }
    // Why written bytes may not all have left the line at the last Close: the line hung up
    // (kind HungUp) or bytes were discarded past the bound (kind Discarded). Cleared by Open.
    const CommError& CloseError() const { return m_closeError; }
    // The device path the last Open tried ("" before the first).
    const std::string& DevicePath() const { return m_devicePath; }

    // The queue the receive thread hands its events over by; the owning thread drains it.
    HandOver& HandOverQueue() { return m_handOver; }

private:
    void HandleLineEvents(std::uint32_t mask, std::uint32_t status);
    void ReceiveData(std::size_t waiting);
    void StatusChanged(std::uint32_t mask, std::uint32_t status);
    bool SetModemLine(CommError (CommBackend::*set)(bool), bool on, const char* call);

    void JoinRetired();

    CommBackendFactory m_factory;
    HandOver m_handOver;
    std::unique_ptr<TCommThread> m_thread;
    // Threads of openings closed from inside one of their own hand-overs: their devices are
    // closed, they are joined once that hand-over has returned.
    std::vector<std::unique_ptr<TCommThread>> m_retired;
    int m_handOverDepth = 0;
    bool m_connected = false;
    bool m_closing = false; // from the start of Close: events are detached
    std::string m_terminator = "\r\n";
    std::string m_accumulator;
    CommError m_lastError;
    CommError m_lastIoError;
    CommError m_closeError;
    std::string m_devicePath;
};

} // namespace lx40
