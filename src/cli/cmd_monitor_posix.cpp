#include "cli/DisplayCommands.h"
#include "cli/OutputQueue.h"
#include "cli/SerialCommands.h"

#include "cli/JsonOutput.h"
#include "cli/SettingsWords.h"
#include "display/DisplaySession.h"
#include "seriallink/TComPort.h"
#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"
#include "system/RootedFs.h"
#include "virtualport/PseudoTerminal.h"
#include "virtualport/VirtualPortAliases.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <sys/eventfd.h>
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
            return jsonLine(
                {{"event", "overflow"}, {"lines_not_shown", lines}, {"bytes_not_shown", bytes}});
        return "-- " + std::to_string(lines) + " reports (" + std::to_string(bytes) +
               " bytes) not shown: the output was read more slowly than packets came\n";
    }

    void Started(const std::string& path, bool pty) {
        std::ostringstream text;
        // Every port the tools can pick here leads to the pseudo terminal, not only COM200.
        const std::string aliases =
            pty ? virtualPortAliases(path, SystemRoot(), kMonitorComNumber) : std::string();
        if (m_json) {
            Json started = {{"port", path}};
            if (pty)
                started["env"] = "LX40_PORTS=" + aliases;
            started["baud"] = m_baud;
            text << jsonLine(started);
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
        m_queue.Put(m_json ? jsonLine({{"event", "restart"}})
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
            Json extra = {{"since_restart_ms", sinceRestart},
                          {"in_window", inWindow},
                          {"taken", v == PacketVerdict::Taken}};
            if (lineBaud)
                extra["line_baud"] = *lineBaud;
            if (v == PacketVerdict::WrongBaud)
                extra["reason"] = wrongBaudReason(*lineBaud, m_baud);
            m_queue.Put(jsonLine(packetJson(p, extra)));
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

// Standard output written straight to its descriptor in pieces a pipe takes whole once it says
// it has room, so that Cancel ends a write to a reader that has stopped reading.
class StdoutSink : public OutputQueue::Sink {
public:
    StdoutSink() : m_cancel(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~StdoutSink() override {
        if (m_cancel >= 0)
            ::close(m_cancel);
    }
    StdoutSink(const StdoutSink&) = delete;
    StdoutSink& operator=(const StdoutSink&) = delete;

    bool Write(std::string_view text) override {
        while (!text.empty()) {
            pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {m_cancel, POLLIN, 0}};
            if (::poll(fds, 2, -1) < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (fds[1].revents != 0 || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
                return false;
            const ssize_t n = ::write(STDOUT_FILENO, text.data(), std::min(text.size(), kPiece));
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                return false;
            }
            text.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    void Cancel() override {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_cancel, &one, sizeof one);
    }

private:
    static constexpr std::size_t kPiece = PIPE_BUF; // a pipe with room takes this much whole
    int m_cancel;
};

// The line the monitor listens on: its own pseudo terminal, or a port opened with every claim
// whose receive thread wakes the loop through a pipe.
class MonitorLine {
public:
    MonitorLine() = default;
    ~MonitorLine() { Close(); }
    MonitorLine(const MonitorLine&) = delete;
    MonitorLine& operator=(const MonitorLine&) = delete;

    // Empty when it opened, else why not.
    std::string OpenPty() {
        m_pty = true;
        if (!m_terminal.Open())
            return "cannot create a pseudo terminal: " + m_terminal.LastError().Describe();
        return {};
    }
    std::string OpenPort(const std::string& name, const std::string& allowConsole,
                         std::uint32_t baud) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return std::string("pipe: ") + std::strerror(errno);
        m_wakeRead = fds[0];
        m_wakeWrite = fds[1];
        m_port.Port = name;
        m_port.AllowConsole = allowConsole;
        m_port.Baud = baud;
        m_port.ReceiveMode = rmRAW;
        m_port.ReceiveCallBack = [this](const std::string& data) { m_received += data; };
        m_port.HandOverQueue().SetWaker([wake = m_wakeWrite] {
            const char b = 1;
            [[maybe_unused]] const ssize_t n = ::write(wake, &b, 1); // full pipe: awake anyway
        });
        m_port.Open();
        if (!m_port.Connected())
            return "cannot open " + name + ": " + m_port.LastError().Describe();
        return {};
    }

    std::string Path() const { return m_pty ? m_terminal.SlavePath() : m_port.DevicePath(); }
    // What the loop waits on for bytes.
    int Fd() const { return m_pty ? m_terminal.MasterFd() : m_wakeRead; }
    // The rate the tools set on the line, where it can be read back (the pseudo terminal).
    std::optional<std::uint32_t> LineBaud() const {
        return m_pty ? m_terminal.LineBaud() : std::nullopt;
    }
    // What came since the last call, after Fd() showed ready. One read a turn: what is held never
    // depends on how fast bytes come.
    std::string Take() {
        if (m_pty)
            return m_terminal.ReadAvailable();
        char drain[64];
        while (::read(m_wakeRead, drain, sizeof drain) > 0) {
        }
        // One read of the port a turn too: the receive thread posts its next read as soon as
        // this one is taken, so draining until nothing is queued would take in the line for as
        // long as it sends, and no signal would be looked at meanwhile. The next read's post
        // wakes the loop again.
        m_port.HandOverQueue().Drain(1);
        std::string bytes;
        bytes.swap(m_received);
        return bytes;
    }
    // The port's line hung up (adapter unplugged, far end gone); its pseudo terminal never does,
    // as the monitor holds its far end.
    bool HungUp() const { return !m_pty && m_port.LastIoError().kind == CommErrorKind::HungUp; }
    const CommError& HangUp() const { return m_port.LastIoError(); }
    // Gives the port back (its lock file goes); safe to call twice.
    void Close() {
        if (m_wakeRead < 0)
            return;
        m_port.Close();
        m_port.HandOverQueue().SetWaker({});
        ::close(m_wakeRead);
        ::close(m_wakeWrite);
        m_wakeRead = m_wakeWrite = -1;
    }

private:
    bool m_pty = false;
    PseudoTerminal m_terminal;
    TComPort m_port;
    int m_wakeRead = -1, m_wakeWrite = -1;
    std::string m_received; // bytes handed over from the port's receive thread
};

// Waiting for the reader at the end is bounded: a signal (or a hang-up) ends the monitor within
// a second whatever its output does.
constexpr std::chrono::milliseconds kOutputGrace{500};

struct MonitorArgs {
    bool pty = false;
    std::string port;
    std::string allowConsole;
    bool json = false;
    std::uint32_t baud = 0;
};

// The command line: nullopt to listen, else the exit status after --help or a usage error.
std::optional<int> parseMonitorArgs(const std::vector<std::string>& args, CommandIo io,
                                    MonitorArgs& m) {
    std::optional<std::string> port, allowConsole;
    bool old = false;
    CommandLine line("monitor");
    line.flag("--pty", m.pty);
    portOptions(line, port, allowConsole);
    line.flag("--old", old);
    line.flag("--json", m.json);
    if (const auto status = line.parse(args, io))
        return status;
    if (m.pty == port.has_value())
        return usageError(io, "monitor", "give either --pty or --port P");
    if (allowConsole && !port)
        return usageError(io, "monitor", "--allow-console goes with --port");
    m.port = port.value_or("");
    m.allowConsole = allowConsole.value_or("");
    m.baud = UploadBaud(old ? kOldDisplayVersion : kNewDisplayVersion);
    return std::nullopt;
}

// Why the loop ended.
enum class MonitorEnd { Signal, OutputClosed, HungUp, PollFailed };

// Listens until a signal, a closed output or a hang-up of the line; restarts on Enter and
// SIGUSR1.
MonitorEnd listenOnLine(MonitorLine& line, SignalReader& signals, OutputQueue& queue,
                        MonitorOutput& output, DisplaySession& session) {
    const auto show = [&output](const std::vector<PacketReport>& reports) {
        for (const PacketReport& r : reports)
            output.Packet(r);
    };
    const auto restart = [&](Millis now) {
        show(session.Restart(now, line.LineBaud()));
        output.Restarted();
    };
    bool stdinOpen = true;
    while (!queue.Failed()) {
        // Standard output is watched too: once nobody reads it (a closed pipe), the monitor ends.
        pollfd fds[4] = {{signals.fd(), POLLIN, 0},
                         {line.Fd(), POLLIN, 0},
                         {stdinOpen ? 0 : -1, POLLIN, 0},
                         {1, 0, 0}};
        const int ready = ::poll(fds, 4, static_cast<int>(kQuietMs));
        if (ready < 0 && errno != EINTR)
            return MonitorEnd::PollFailed;
        const Millis now = nowMs();
        if (fds[3].revents & (POLLERR | POLLHUP | POLLNVAL))
            return MonitorEnd::OutputClosed;
        bool ended = false;
        if (fds[0].revents & POLLIN) {
            while (const int sig = signals.Next()) {
                if (sig == SIGUSR1)
                    restart(now);
                else
                    ended = true;
            }
        }
        if (ended)
            return MonitorEnd::Signal;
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
        if (fds[1].revents & POLLIN)
            show(session.TakeBytes(line.Take(), now, line.LineBaud()));
        else
            show(session.TakeBytes({}, now, line.LineBaud()));
        if (line.HungUp())
            return MonitorEnd::HungUp;
    }
    return MonitorEnd::OutputClosed;
}

int cmdMonitor(const std::vector<std::string>& args, CommandIo io) {
    MonitorArgs a;
    if (const auto status = parseMonitorArgs(args, io, a))
        return *status;

    SignalReader signals;
    if (signals.fd() < 0)
        return failure(io, std::string("cannot receive signals: ") + std::strerror(errno));

    MonitorLine line;
    if (const std::string why =
            a.pty ? line.OpenPty() : line.OpenPort(a.port, a.allowConsole, a.baud);
        !why.empty())
        return failure(io, why);

    io.out.flush(); // the queue writes to standard output's descriptor itself
    StdoutSink sink;
    OutputQueue queue(sink, kMaxQueuedOutput,
                      [json = a.json](std::uint64_t lines, std::uint64_t bytes) {
                          return MonitorOutput::DropNote(json, lines, bytes);
                      });
    MonitorOutput output(queue, a.json, a.baud);
    output.Started(line.Path(), a.pty);

    DisplaySession session({}, a.baud);
    session.Restart(nowMs(), std::nullopt); // power on: nothing is held yet
    const MonitorEnd end = listenOnLine(line, signals, queue, output, session);
    const int pollError = errno; // PollFailed: why
    for (const PacketReport& r : session.Finish(nowMs(), line.LineBaud()))
        output.Packet(r);

    // The port is given back first: whatever the output does, the line is free. A reader that
    // has stopped reading is waited for a moment only.
    line.Close();
    const bool written = queue.FinishWithin(kOutputGrace);
    if (const OutputQueue::Count lost = queue.NotWritten();
        lost.lines > 0 && end != MonitorEnd::OutputClosed)
        io.err << "lx40: " << lost.lines << " reports (" << lost.bytes
               << " bytes) not written: nobody read the output\n";
    switch (end) {
    case MonitorEnd::HungUp:
        return failure(io, line.Path() + ": the line hung up (adapter unplugged or far end "
                                         "closed)");
    case MonitorEnd::PollFailed:
        return failure(io, std::string("poll: ") + std::strerror(pollError));
    case MonitorEnd::Signal:
    case MonitorEnd::OutputClosed:
        break;
    }
    return written || end == MonitorEnd::Signal ? kExitOk : kExitFailure;
}

constexpr Command kMonitor{"monitor", cmdMonitor,
                           "--pty|--port P [--old] [--json] [--allow-console DEV]",
                           "act as the display and print every packet it receives",
                           kMonitorDetails};

} // namespace

std::span<const Command> platformCommands() {
    return {&kMonitor, 1};
}

} // namespace lx40::cli
