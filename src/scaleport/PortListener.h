// The analyser's listener on a serial port or a pseudo terminal: it opens the port as every tool
// does (port name or alias, the console refusal, lock file, holders, exclusive use) and, for
// each listen, sets the receiver's baud rate and frame with line errors marked, drops what came
// before, waits a moment (so that a virtual scale sees the change), and reads for the given time.
//
// It NEVER writes a byte to the port: no call of it reaches the backend's Write, and the modem
// lines stay as the open left them (low). The port is released when the listener is closed or
// destroyed, and by the release on SIGINT, SIGTERM and SIGHUP when a signal ends the program.
//
// Threads: open, listen and close belong to one thread at a time. listen() blocks that thread
// for the listening time, so a window runs the analysis off its GUI thread; cancel() may be
// called from any thread and ends the listen under way (and every later one) at once, with
// what was read so far. The time bound and the cancel are checked after every read (reads never
// block: they take what is waiting, and an empty one pauses a few milliseconds), so a line that
// never pauses ends a listen as a silent one does. A listen keeps at most kMaxBytesKept
// characters and ends when it has them.
// On Linux line errors come marked (PARMRK) and are read back into the characters' flags; on
// Windows characters come without error flags. A pseudo terminal cannot carry a mark (its line
// discipline doubles every \377 written into it), so a virtual scale writes a character with an
// error as \0, and on a pseudo terminal a \0 counts as a character with an error (a framing
// error, a parity error where the frame has parity).
#pragma once

#include "scaleline/LineAnalyser.h"
#include "seriallink/CommBackend.h"
#include "seriallink/CommError.h"

#include <atomic>
#include <memory>
#include <string>

namespace lx40 {

class PortListener final : public LineListener {
public:
    // `port`: "COMn", an alias or a device path. `allowConsole` as TComPort::AllowConsole.
    explicit PortListener(std::string port, std::string allowConsole = {},
                          CommBackendFactory backend = MakeSystemCommBackend);
    ~PortListener() override;
    PortListener(const PortListener&) = delete;
    PortListener& operator=(const PortListener&) = delete;

    // Claims the port; no error on success or when already open. listen() opens it when needed.
    CommError open();
    void close();
    bool isOpen() const { return m_backend != nullptr; }
    // The device path the last open resolved ("" before).
    const std::string& devicePath() const { return m_devicePath; }

    Heard listen(const LineSetting& setting, double seconds) override;
    // Asks `enough` after every read.
    Heard listenUntil(const LineSetting& setting, double seconds, const Enough& enough) override;
    // False on a pseudo terminal, whose data bits and parity are always 8 and none.
    bool setsDataBitsAndParity() const override { return !m_pseudoTerminal; }

    void cancel() { m_cancelled.store(true, std::memory_order_release); }
    bool cancelled() const { return m_cancelled.load(std::memory_order_acquire); }

    // How long each listen waits after changing the line before it starts counting.
    static constexpr double kSettleSeconds = 0.04;
    // The most characters one listen keeps: hundreds of records of any scale format (a few
    // seconds at 115200 baud), 128 KiB of memory.
    static constexpr std::size_t kMaxBytesKept = 32768;

private:
    std::string m_port;
    std::string m_allowConsole;
    CommBackendFactory m_factory;
    std::unique_ptr<CommBackend> m_backend;
    std::string m_devicePath;
    bool m_pseudoTerminal = false;
    std::atomic<bool> m_cancelled{false};
};

// Platform parts (PortListener_posix.cpp, PortListener_win32.cpp).
bool isPseudoTerminalDevice(const std::string& devicePath);
// Whether this system's backend marks line errors in the data (LineSettings::markErrors).
bool backendMarksLineErrors();

} // namespace lx40
