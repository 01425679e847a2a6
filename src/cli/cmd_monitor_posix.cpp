#include "cli/DisplayCommands.h"
#include "cli/OutputQueue.h"
#include "cli/SerialCommands.h"

#include "display/DisplaySession.h"
#include "display/PacketText.h"
#include "seriallink/RootedFs.h"
#include "seriallink/TComPort.h"
#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"
#include "virtualport/PseudoTerminal.h"
#include "virtualport/VirtualPortAliases.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/signalfd.h>
#include <unistd.h>

namespace lx40::cli {

namespace {

Millis nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string seconds(Millis ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000));
    return buf;
}

// Output that waits for a slow reader is bounded: what finds no room is counted and reported.
constexpr std::size_t kMaxQueuedOutput = 1u << 20;

// Prints what the display received and did, as text or as JSON lines, through a bounded queue.
class MonitorOutput {
public:
    MonitorOutput(OutputQueue& queue, bool json, std::uint32_t baud)
        : m_queue(queue), m_json(json), m_baud(baud) {}

    // The line that reports output not kept.
    static std::string DropNote(bool json, std::uint64_t lines, std::uint64_t bytes) {
        if (json)
            return "{\"event\": \"overflow\", \"lines_not_shown\": " + std::to_string(lines) +
                   ", \"bytes_not_shown\": " + std::to_string(bytes) + "}\n";
        return "-- " + std::to_string(lines) + " reports (" + std::to_string(bytes) +
               " bytes) not shown: the output was read more slowly than packets came\n";
    }

    void Started(const std::string& path, bool pty) {
        std::ostringstream text;
        // Every port the tools can pick here leads to the pseudo terminal, not only COM200.
        const std::string aliases =
            pty ? virtualPortAliases(path, SystemRoot(), kMonitorComNumber) : std::string();
        if (m_json) {
            text << "{\"port\": " << jsonString(path);
            if (pty)
                text << ", \"env\": " << jsonString("LX40_PORTS=" + aliases);
            text << ", \"baud\": " << m_baud << "}\n";
        } else {
            text << "Port: " << terminalSafe(path) << "\n";
            if (pty)
                text << "LX40_PORTS='" << terminalSafe(aliases) << "'\n";
            text << "Listening at " << m_baud
                  << " baud 8N1. The 6-second window is open; Enter or SIGUSR1 restarts the "
                     "display.\n";
        }
        m_queue.Put(text.str());
    }

    void Restarted() {
        m_queue.Put(m_json ? "{\"event\": \"restart\"}\n"
                           : "-- restart: the 6-second window is open\n");
    }

    void Packet(const PacketReport& r) {
        const ReceivedPacket& p = r.packet;
        const PacketVerdict v = r.verdict;
        const Millis sinceRestart = r.sinceRestart;
        const std::optional<std::uint32_t>& lineBaud = r.lineBaud;
        std::ostringstream text;
        const bool inWindow = sinceRestart < kUploadWindowMs;
        if (m_json) {
            std::vector<std::string> extra = {
                "\"since_restart_ms\": " + std::to_string(sinceRestart),
                std::string("\"in_window\": ") + (inWindow ? "true" : "false"),
                std::string("\"taken\": ") + (v == PacketVerdict::Taken ? "true" : "false")};
            if (lineBaud)
                extra.push_back("\"line_baud\": " + std::to_string(*lineBaud));
            if (v == PacketVerdict::WrongBaud)
                extra.push_back("\"reason\": " + jsonString(wrongBaudReason(*lineBaud, m_baud)));
            m_queue.Put(packetJson(p, extra) + "\n");
            return;
        }
        text << "[+" << seconds(sinceRestart) << " s] ";
        switch (p.kind) {
        case PacketKind::Empty:
            text << "empty packet";
            break;
        case PacketKind::Settings:
            text << "settings packet";
            break;
        case PacketKind::DisplayTest:
            text << "LED test packet";
            break;
        case PacketKind::Clock:
            text << "clock packet " << p.hour << ":" << (p.minute < 10 ? "0" : "") << p.minute;
            break;
        case PacketKind::Malformed:
            text << "MALFORMED packet (" << terminalSafe(p.fault.Describe()) << ")";
            break;
        }
        text << ": " << terminalSafe(cp1250ToUtf8(p.raw)) << "\n";
        if (p.kind == PacketKind::Settings)
            for (const auto& [label, value] : describeSettings(p.settings))
                text << "    " << label << ": " << terminalSafe(value) << "\n";
        if (v == PacketVerdict::WrongBaud)
            text << "  ! " << wrongBaudReason(*lineBaud, m_baud)
                 << ": the display reads garbage and ignores it\n";
        else if (v == PacketVerdict::OutsideWindow)
            text << "  ! outside the 6-second window: the display ignores it\n";
        else if (p.kind == PacketKind::Settings && v == PacketVerdict::Taken)
            text << "  -> taken: the display shows OK, then SAVE\n";
        else if (p.kind == PacketKind::DisplayTest && v == PacketVerdict::Taken)
            text << "  -> taken: every LED lights for " << kLedTestMs / 1000 << " s\n";
        else if (p.kind == PacketKind::Clock && v == PacketVerdict::Taken)
            text << "  -> taken: the clock is set\n";
        m_queue.Put(text.str());
    }

private:
    OutputQueue& m_queue;
    bool m_json;
    std::uint32_t m_baud;
};

// Blocks the signals the monitor handles and reads them from a descriptor instead (threads
// started later inherit the mask). Restores the mask when it goes.
class SignalReader {
public:
    SignalReader() {
        sigemptyset(&m_set);
        for (int s : {SIGUSR1, SIGINT, SIGTERM, SIGHUP})
            sigaddset(&m_set, s);
        pthread_sigmask(SIG_BLOCK, &m_set, &m_old);
        m_fd = ::signalfd(-1, &m_set, SFD_NONBLOCK | SFD_CLOEXEC);
    }
    ~SignalReader() {
        if (m_fd >= 0)
            ::close(m_fd);
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
    }
    int fd() const { return m_fd; }
    // The next signal, 0 when none is waiting.
    int Next() {
        signalfd_siginfo si{};
        const ssize_t n = ::read(m_fd, &si, sizeof si);
        return n == static_cast<ssize_t>(sizeof si) ? static_cast<int>(si.ssi_signo) : 0;
    }

private:
    sigset_t m_set{};
    sigset_t m_old{};
    int m_fd = -1;
};

} // namespace

int cmdMonitor(const std::vector<std::string>& args, CommandIo io) {
    const SerialArgs a = parseSerialArgs(args, {"--pty", "--old", "--json"});
    if (!a.error.empty())
        return usageError(io, "monitor", a.error);
    if (!a.positionals.empty())
        return usageError(io, "monitor", "unexpected argument \"" + a.positionals[0] + "\"");
    if (a.Has("--pty") == a.port.has_value())
        return usageError(io, "monitor", "give either --pty or --port P");
    if (a.allowConsole && !a.port)
        return usageError(io, "monitor", "--allow-console goes with --port");
    const std::uint32_t baud = UploadBaud(a.Has("--old") ? kOldDisplayVersion : kNewDisplayVersion);

    SignalReader signals;
    if (signals.fd() < 0)
        return failure(io, std::string("cannot receive signals: ") + std::strerror(errno));

    PseudoTerminal pty;
    TComPort port;
    int wakeRead = -1, wakeWrite = -1;
    std::string received; // bytes handed over from the port's receive thread
    if (a.Has("--pty")) {
        if (!pty.Open())
            return failure(io, "cannot create a pseudo terminal: " + pty.LastError().Describe());
    } else {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return failure(io, std::string("pipe: ") + std::strerror(errno));
        wakeRead = fds[0];
        wakeWrite = fds[1];
        port.Port = *a.port;
        port.AllowConsole = a.allowConsole.value_or("");
        port.Baud = baud;
        port.ReceiveMode = rmRAW;
        port.ReceiveCallBack = [&received](const std::string& data) { received += data; };
        port.HandOverQueue().SetWaker([wakeWrite] {
            const char b = 1;
            [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &b, 1); // full pipe: awake anyway
        });
        port.Open();
        if (!port.Connected()) {
            port.HandOverQueue().SetWaker({});
            ::close(wakeRead);
            ::close(wakeWrite);
            return failure(io, "cannot open " + *a.port + ": " + port.LastError().Describe());
        }
    }

    const bool json = a.Has("--json");
    OutputQueue queue(io.out, kMaxQueuedOutput, [json](std::uint64_t lines, std::uint64_t bytes) {
        return MonitorOutput::DropNote(json, lines, bytes);
    });
    MonitorOutput output(queue, json, baud);
    output.Started(a.Has("--pty") ? pty.SlavePath() : port.DevicePath(), a.Has("--pty"));

    DisplaySession session({}, baud);
    // The rate the tools set on the line, where it can be read back (the pseudo terminal).
    const auto lineBaud = [&]() -> std::optional<std::uint32_t> {
        return a.Has("--pty") ? pty.LineBaud() : std::nullopt;
    };
    const auto show = [&output](const std::vector<PacketReport>& reports) {
        for (const PacketReport& r : reports)
            output.Packet(r);
    };
    const auto restart = [&](Millis now) {
        show(session.Restart(now, lineBaud()));
        output.Restarted();
    };
    session.Restart(nowMs(), std::nullopt); // power on: nothing is held yet

    bool stdinOpen = true;
    bool running = true;

    while (running && !queue.Failed()) {
        // Standard output is watched too: once nobody reads it (a closed pipe), the monitor ends.
        pollfd fds[4] = {{signals.fd(), POLLIN, 0},
                         {a.Has("--pty") ? pty.MasterFd() : wakeRead, POLLIN, 0},
                         {stdinOpen ? 0 : -1, POLLIN, 0},
                         {1, 0, 0}};
        const int ready = ::poll(fds, 4, static_cast<int>(kQuietMs));
        if (ready < 0 && errno != EINTR)
            return failure(io, std::string("poll: ") + std::strerror(errno));
        const Millis now = nowMs();
        if (fds[3].revents & (POLLERR | POLLHUP | POLLNVAL))
            running = false;

        if (fds[0].revents & POLLIN) {
            while (const int sig = signals.Next()) {
                if (sig == SIGUSR1)
                    restart(now);
                else
                    running = false;
            }
        }
        if (fds[2].revents & (POLLIN | POLLHUP)) {
            char buf[256];
            const ssize_t n = ::read(0, buf, sizeof buf);
            if (n <= 0 && !(n < 0 && errno == EINTR)) {
                stdinOpen = false; // end of input: keep listening
            } else {
                for (ssize_t i = 0; i < n; ++i)
                    if (buf[i] == '\n')
                        restart(now);
            }
        }
        std::string bytes;
        if (a.Has("--pty")) {
            // One read a turn: what is held never depends on how fast bytes come.
            if (fds[1].revents & POLLIN)
                bytes = pty.ReadAvailable();
        } else if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead, drain, sizeof drain) > 0) {
            }
            port.HandOverQueue().Drain();
            bytes.swap(received);
        }
        show(session.TakeBytes(bytes, now, lineBaud()));
    }

    show(session.Finish(nowMs(), lineBaud()));
    if (!a.Has("--pty")) {
        port.Close();
        port.HandOverQueue().SetWaker({});
        ::close(wakeRead);
        ::close(wakeWrite);
    }
    return queue.Finish() ? kExitOk : kExitFailure;
}

} // namespace lx40::cli
