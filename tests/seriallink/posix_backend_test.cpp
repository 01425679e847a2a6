// The termios backend through its system-call seam: interrupted calls, write errors, the
// bounded drain before close, the order of the first calls after open, modem-line polling, and
// the line settings a pseudo terminal shows.
#include "seriallink/PortLockFile.h"
#include "seriallink/PosixCalls.h"
#include "seriallink/TComPort.h"
#include "support/PtyPair.h"
#include "support/TempLockDir.h"

#include <asm/termios.h> // termios2, TIOCM_*, TIOCOUTQ; never with <termios.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace lx40 {
namespace {

using namespace std::chrono_literals;
using test::PtyPair;

// Real calls, with a log of ioctls and optional faults, and a fake clock for Now/SleepFor.
class ScriptedCalls : public PosixCalls {
public:
    std::atomic<bool> interruptEveryOtherCall{false};
    std::atomic<int> writeError{0};
    std::atomic<int> lineError{0}; // TCSETS2 (the line settings) fails with it
    // TIOCOUTQ: bytes written minus what the line carried since, at charMicros per byte.
    std::atomic<bool> simulateLine{false};
    std::atomic<bool> stalled{false};
    std::int64_t charMicros = 0;
    // TIOCMGET / TIOCGICOUNT answered here instead of by the pseudo terminal.
    std::atomic<int> modemBits{-1};
    std::atomic<int> frameErrors{-1};
    // TIOCSERGETLSR: how many more polls the transmitter stays busy (-1: not a UART).
    std::atomic<int> uartBusyPolls{-1};

    std::mutex mutex;
    std::vector<std::string> log; // "ioctl <name>", "write <n>", "close", "open", "sleep"
    std::chrono::microseconds fakeNow{0};
    std::chrono::microseconds lastWriteAt{0};
    std::int64_t queued = 0;
    struct termios2 lastSet {}; // what the line was last set to

    int Open(const char* path, int flags) override {
        if (Interrupt())
            return -1;
        Log("open");
        return PosixCalls::Open(path, flags);
    }
    int Stat(const char* path, struct stat* st) override {
        if (Interrupt())
            return -1;
        return PosixCalls::Stat(path, st);
    }
    int Flock(int fd, int op) override {
        if (Interrupt())
            return -1;
        Log("flock");
        return PosixCalls::Flock(fd, op);
    }
    int Poll(struct pollfd* fds, nfds_t n, int timeoutMs) override {
        if (Interrupt())
            return -1;
        return PosixCalls::Poll(fds, n, timeoutMs);
    }
    int Close(int fd) override {
        Log("close");
        return PosixCalls::Close(fd);
    }
    ssize_t Write(int fd, const void* buf, std::size_t n) override {
        if (Interrupt())
            return -1;
        if (const int err = writeError.load(); err != 0 && n != sizeof(std::uint64_t)) {
            errno = err;
            return -1;
        }
        const ssize_t r = PosixCalls::Write(fd, buf, n);
        if (r > 0 && n != sizeof(std::uint64_t)) {
            std::lock_guard lock(mutex);
            log.push_back("write " + std::to_string(r));
            Advance();
            queued += r;
        }
        return r;
    }
    int Ioctl(int fd, unsigned long request, void* arg) override {
        if (Interrupt())
            return -1;
        if (const int err = lineError.load(); err != 0 && request == TCSETS2) {
            errno = err;
            return -1;
        }
        if (request == TIOCMGET && modemBits.load() >= 0) {
            *static_cast<int*>(arg) = modemBits.load();
            return 0;
        }
        if (request == TIOCSERGETLSR && uartBusyPolls.load() >= 0) {
            Log("lsr");
            *static_cast<int*>(arg) = uartBusyPolls.fetch_sub(1) > 0 ? 0 : TIOCSER_TEMT;
            return 0;
        }
        if (request == TIOCGICOUNT && frameErrors.load() >= 0) {
            auto* ic = static_cast<int*>(arg); // serial_icounter_struct: frame is the 7th int
            std::fill(ic, ic + 20, 0);
            ic[6] = frameErrors.load();
            return 0;
        }
        {
            std::lock_guard lock(mutex);
            log.push_back("ioctl " + Name(request, arg));
            if (request == TCSETS2)
                lastSet = *static_cast<struct termios2*>(arg);
            if (request == TIOCOUTQ && simulateLine.load()) {
                Advance();
                *static_cast<int*>(arg) = static_cast<int>(queued);
                return 0;
            }
        }
        return PosixCalls::Ioctl(fd, request, arg);
    }
    std::chrono::steady_clock::time_point Now() override {
        std::lock_guard lock(mutex);
        return std::chrono::steady_clock::time_point(fakeNow);
    }
    void SleepFor(std::chrono::microseconds d) override {
        std::lock_guard lock(mutex);
        fakeNow += d;
    }

    std::vector<std::string> Log() {
        std::lock_guard lock(mutex);
        return log;
    }

private:
    void Log(const std::string& s) {
        std::lock_guard lock(mutex);
        log.push_back(s);
    }
    bool Interrupt() {
        if (!interruptEveryOtherCall.load())
            return false;
        if (m_flip.fetch_xor(1) == 0)
            return false;
        errno = EINTR;
        return true;
    }
    // The line carries one byte per character time (never while stalled).
    void Advance() {
        if (!stalled.load() && charMicros > 0) {
            const std::int64_t sent = (fakeNow - lastWriteAt).count() / charMicros;
            queued = std::max<std::int64_t>(0, queued - sent);
        }
        lastWriteAt = fakeNow;
    }
    static std::string Name(unsigned long r, void* arg) {
        if (r == TCFLSH)
            return reinterpret_cast<std::intptr_t>(arg) == TCIFLUSH ? "flush-input"
                                                                    : "flush-output";
        if (r == TIOCMBIC)
            return "clear-lines " + std::to_string(*static_cast<int*>(arg));
        if (r == TIOCMBIS)
            return "set-lines " + std::to_string(*static_cast<int*>(arg));
        if (r == TCSETS2)
            return "set-line";
        if (r == TIOCOUTQ)
            return "outq";
        if (r == TIOCEXCL)
            return "exclusive";
        if (r == TIOCNXCL)
            return "not-exclusive";
        return "other";
    }
    std::atomic<int> m_flip{0};
};

CommBackendFactory Over(ScriptedCalls& calls) {
    return [&calls] { return MakePosixCommBackend(calls); };
}

std::size_t IndexOf(const std::vector<std::string>& log, const std::string& entry) {
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i] == entry)
            return i;
    return log.size();
}

TEST(PosixBackend, EveryInterruptedCallIsRepeated) {
    PtyPair pty;
    ScriptedCalls calls;
    calls.interruptEveryOtherCall = true;
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_TRUE(port.SendString("<>"));
    EXPECT_TRUE(port.SendString("<,<<>"));
    port.Close();
    EXPECT_EQ(pty.ReadSome(7), "<><,<<>");
}

TEST(PosixBackend, AWriteErrorIsReportedNotSwallowed) {
    PtyPair pty;
    ScriptedCalls calls;
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected());
    calls.writeError = EIO;
    EXPECT_FALSE(port.SendString("<>"));
    EXPECT_EQ(port.LastIoError().code, EIO);
    EXPECT_EQ(port.LastIoError().path, pty.slavePath);
    EXPECT_TRUE(port.Connected());
    port.Close();
    EXPECT_FALSE(port.Connected());
}

// Line settings the device refuses (a rate or frame it cannot carry, or a line that hung up as it
// was opened): the port is not opened at other settings. Whatever the open had claimed
// (descriptor, flock, lock file) is given back.
struct RefusedLineRow {
    const char* name;
    int error;
    CommErrorKind kind;
};
class RefusedLine : public ::testing::TestWithParam<RefusedLineRow> {};

TEST_P(RefusedLine, RefusesTheOpenWithTheReasonAndLeavesThePortFree) {
    PtyPair pty;
    ScriptedCalls calls;
    calls.lineError = GetParam().error;
    TComPort port(Over(calls));
    int errors = 0;
    port.OnError = [&](TComPort&) { ++errors; };
    port.Port = pty.slavePath;
    port.Baud = 2400;
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(port.LastError().code, GetParam().error);
    EXPECT_EQ(port.LastError().kind, GetParam().kind);
    EXPECT_EQ(port.LastError().path, pty.slavePath);
    EXPECT_NE(port.LastError().Describe().find(std::strerror(GetParam().error)), std::string::npos)
        << port.LastError().Describe();
    EXPECT_FALSE(std::filesystem::exists(test::LockDir() + "/" + LockFileName(pty.slavePath)));
    EXPECT_FALSE(port.SendString("x"));

    calls.lineError = 0; // the same port, now free, opens
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    port.Close();
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedLine,
                         ::testing::Values(RefusedLineRow{"Refused", EINVAL, CommErrorKind::Io},
                                           RefusedLineRow{"HungUp", EIO, CommErrorKind::HungUp}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PosixBackend, OpenChecksForAHolderThenDropsDtrAndRtsBeforeAnythingElse) {
    PtyPair pty;
    ScriptedCalls calls;
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected());
    port.SendString("x");
    port.Close();
    const auto log = calls.Log();
    const std::size_t open = IndexOf(log, "open");
    const std::size_t flock = IndexOf(log, "flock");
    const std::size_t drop =
        IndexOf(log, "ioctl clear-lines " + std::to_string(TIOCM_DTR | TIOCM_RTS));
    const std::size_t line = IndexOf(log, "ioctl set-line");
    const std::size_t write = IndexOf(log, "write 1");
    ASSERT_LT(drop, log.size());
    EXPECT_LT(open, flock);
    EXPECT_LT(flock, drop);
    EXPECT_LT(drop, line);
    EXPECT_LT(line, write);
    EXPECT_LT(IndexOf(log, "ioctl flush-input"), write);
    EXPECT_EQ(IndexOf(log, "ioctl flush-output"), log.size()); // output is never discarded
    // A pseudo terminal keeps the exclusive flag past a killed process: it is never set there.
    EXPECT_EQ(IndexOf(log, "ioctl exclusive"), log.size());
    EXPECT_EQ(IndexOf(log, "ioctl not-exclusive"), log.size());
}

TEST(PosixBackend, CloseWaitsUntilA49BytePacketHasLeftThe2400BaudLine) {
    PtyPair pty;
    ScriptedCalls calls;
    calls.simulateLine = true;
    calls.charMicros = static_cast<std::int64_t>(CharacterMicros({2400, 8, ptNONE, sbONE}));
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Baud = 2400;
    port.Open();
    ASSERT_TRUE(port.Connected());
    const std::string packet(49, 'P');
    port.SendString(packet);
    port.Close();
    const auto log = calls.Log();
    EXPECT_EQ(IndexOf(log, "ioctl flush-output"), log.size());
    // Closed only after 49 character times (about 204 ms) of the fake clock, plus a margin of a
    // character time or two, and well before any time-out.
    EXPECT_GE(calls.fakeNow.count(), 49 * calls.charMicros);
    EXPECT_LE(calls.fakeNow.count(), 49 * calls.charMicros + 20000);
    EXPECT_EQ(pty.ReadSome(49), packet);
    EXPECT_TRUE(port.CloseError().ok()) << port.CloseError().Describe();
}

TEST(PosixBackend, OnAUartCloseAlsoWaitsForTheTransmitterToEmpty) {
    PtyPair pty;
    ScriptedCalls calls;
    calls.uartBusyPolls = 3; // the FIFO still sends for three polls after the queue is empty
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Baud = 2400;
    port.Open();
    ASSERT_TRUE(port.Connected());
    port.SendString("<,H,0,07,>");
    port.Close();
    const auto log = calls.Log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "lsr"), 4);
    EXPECT_LT(IndexOf(log, "lsr"), IndexOf(log, "close"));
    EXPECT_EQ(IndexOf(log, "ioctl flush-output"), log.size());
    EXPECT_EQ(pty.ReadSome(10), "<,H,0,07,>");
}

TEST(PosixBackend, AStalledLineIsGivenUpAfterTheBoundAndCloseReturns) {
    PtyPair pty;
    ScriptedCalls calls;
    calls.simulateLine = true;
    calls.stalled = true;
    calls.charMicros = static_cast<std::int64_t>(CharacterMicros({2400, 8, ptNONE, sbONE}));
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Baud = 2400;
    port.Open();
    ASSERT_TRUE(port.Connected());
    port.SendString(std::string(49, 'P'));
    port.Close();
    const auto log = calls.Log();
    const std::size_t flush = IndexOf(log, "ioctl flush-output");
    ASSERT_LT(flush, log.size());
    EXPECT_LT(flush, IndexOf(log, "close"));
    // The bound: one and a half times the line time of what was queued, plus half a second.
    EXPECT_GE(calls.fakeNow.count(), 49 * calls.charMicros);
    EXPECT_LE(calls.fakeNow.count(), 49 * calls.charMicros * 3 / 2 + 510000);
    // What was thrown away is no secret: the close says so.
    EXPECT_EQ(port.CloseError().kind, CommErrorKind::Discarded);
    EXPECT_NE(port.CloseError().Describe().find("49 bytes discarded"), std::string::npos)
        << port.CloseError().Describe();
}

TEST(PosixBackend, ModemLineChangesAndLineErrorsBecomeEvents) {
    PtyPair pty;
    ScriptedCalls calls;
    calls.modemBits = TIOCM_DSR;
    calls.frameErrors = 0;
    TComPort port(Over(calls));
    std::vector<std::string> events;
    port.OnCTSChanged = [&](bool s) { events.push_back(s ? "cts on" : "cts off"); };
    port.OnDSRChanged = [&](bool s) { events.push_back(s ? "dsr on" : "dsr off"); };
    port.OnError = [&](TComPort&) { events.push_back("error"); };
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected());
    const auto pumpUntil = [&](std::size_t n) {
        const auto end = std::chrono::steady_clock::now() + 5s;
        while (events.size() < n && std::chrono::steady_clock::now() < end) {
            port.HandOverQueue().WaitFor(20ms);
            port.HandOverQueue().Drain();
        }
    };
    calls.modemBits = TIOCM_DSR | TIOCM_CTS;
    pumpUntil(1);
    calls.modemBits = TIOCM_CTS;
    pumpUntil(2);
    calls.frameErrors = 3;
    pumpUntil(3);
    port.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"cts on", "dsr off", "error"}));
}

struct LineRow {
    std::uint32_t baud;
    std::uint8_t dataBits;
    TParity parity;
    TStopBit stopBits;
    unsigned cflagSet;   // bits that must be set
    unsigned cflagClear; // bits that must be clear
};
class LineSettings : public ::testing::TestWithParam<LineRow> {};

// What the driver is asked for (a pseudo terminal itself drops the parity bits).
TEST_P(LineSettings, AreRawWithTheExactSettings) {
    const LineRow& row = GetParam();
    PtyPair pty;
    ScriptedCalls calls;
    TComPort port(Over(calls));
    port.Port = pty.slavePath;
    port.Baud = row.baud;
    port.DataBits = row.dataBits;
    port.Parity = row.parity;
    port.StopBits = row.stopBits;
    port.Open();
    ASSERT_TRUE(port.Connected());
    const struct termios2 t = calls.lastSet;
    EXPECT_EQ(t.c_ospeed, row.baud);
    EXPECT_EQ(t.c_ispeed, row.baud);
    struct termios2 onPty {};
    ASSERT_EQ(::ioctl(pty.master, TCGETS2, &onPty), 0); // the master reads the slave's settings
    EXPECT_EQ(onPty.c_ospeed, row.baud);
    EXPECT_EQ(t.c_cflag & row.cflagSet, row.cflagSet);
    EXPECT_EQ(t.c_cflag & row.cflagClear, 0u);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL | HUPCL), unsigned(CREAD | CLOCAL | HUPCL));
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_iflag & (INPCK | IXON | IXOFF | ISTRIP | ICRNL | PARMRK), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
    port.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineSettings,
    ::testing::Values(LineRow{2400, 8, ptNONE, sbONE, CS8, PARENB | CSTOPB},
                      LineRow{9600, 7, ptEVEN, sbTWO, CS7 | PARENB | CSTOPB, PARODD | CMSPAR},
                      LineRow{19200, 8, ptODD, sbONE, CS8 | PARENB | PARODD, CMSPAR | CSTOPB},
                      LineRow{9600, 8, ptMARK, sbONE, CS8 | PARENB | PARODD | CMSPAR, CSTOPB},
                      LineRow{9600, 8, ptSPACE, sbONE5, CS8 | PARENB | CMSPAR | CSTOPB, PARODD},
                      LineRow{250000, 8, ptNONE, sbONE, CS8 | BOTHER, PARENB},
                      LineRow{31250, 5, ptNONE, sbONE, CS5 | BOTHER, PARENB}));

} // namespace
} // namespace lx40
