// The termios comm backend (Linux). termios2 gives exact baud rates, so this file speaks to the
// tty layer with ioctl alone and never includes <termios.h>.
#include "seriallink/CommBackend.h"
#include "seriallink/PortHolders.h"
#include "seriallink/PortLockFile.h"
#include "seriallink/PortRelease.h"
#include "seriallink/PosixCalls.h"
#include "system/RootedFs.h"

#include <asm/termios.h> // termios2, BOTHER, the TIOCM_ bits
#include <linux/serial.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept;

namespace lx40 {

// ---- the real calls ------------------------------------------------------------------------

int PosixCalls::Open(const char* path, int flags) {
    return ::open(path, flags);
}
int PosixCalls::Close(int fd) {
    return ::close(fd);
}
int PosixCalls::Stat(const char* path, struct stat* st) {
    return ::stat(path, st);
}
int PosixCalls::Ioctl(int fd, unsigned long request, void* arg) {
    return ::ioctl(fd, request, arg);
}
ssize_t PosixCalls::Read(int fd, void* buf, std::size_t n) {
    return ::read(fd, buf, n);
}
ssize_t PosixCalls::Write(int fd, const void* buf, std::size_t n) {
    return ::write(fd, buf, n);
}
int PosixCalls::Poll(struct pollfd* fds, nfds_t n, int timeoutMs) {
    return ::poll(fds, n, timeoutMs);
}
int PosixCalls::Flock(int fd, int op) {
    return ::flock(fd, op);
}
int PosixCalls::EventFd() {
    return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}
std::chrono::steady_clock::time_point PosixCalls::Now() {
    return std::chrono::steady_clock::now();
}
void PosixCalls::SleepFor(std::chrono::microseconds d) {
    std::this_thread::sleep_for(d);
}

PosixCalls& SystemPosixCalls() {
    static PosixCalls calls;
    return calls;
}

namespace {

// Holds SIGINT, SIGTERM and SIGHUP back from the calling thread while alive, so that a port's
// lock file and its release slot come and go together: a signal arriving between the two would
// leave the lock file behind. A signal that arrives meanwhile is delivered at the end.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t hold;
        sigemptyset(&hold);
        sigaddset(&hold, SIGINT);
        sigaddset(&hold, SIGTERM);
        sigaddset(&hold, SIGHUP);
        pthread_sigmask(SIG_BLOCK, &hold, &m_before);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_before;
};

// Repeats a call for as long as a signal interrupts it.
template <class F> auto RetryEintr(F f) {
    for (;;) {
        auto r = f();
        if (r < 0 && errno == EINTR)
            continue;
        return r;
    }
}

void* IntArg(long v) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(v));
}

struct BaudCode {
    std::uint32_t baud;
    unsigned code;
};
constexpr BaudCode kBaudCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

class PosixCommBackend final : public CommBackend {
public:
    explicit PosixCommBackend(PosixCalls& calls) : m_sys(calls) {}
    ~PosixCommBackend() override { Close(); }

    CommError Open(const std::string& path) override {
        m_path = path;
        struct stat st {};
        if (RetryEintr([&] { return m_sys.Stat(path.c_str(), &st); }) < 0)
            return Fail("open");
        if (!S_ISCHR(st.st_mode) || KnownNotTty(st))
            return CommError::FromErrno(ENOTTY, "open", path);
        // Other programs' claims are checked before the device is opened at all: opening a
        // port raises its modem lines, and its settings and queues belong to its holder.
        const std::string device = RealPath(path);
        const std::vector<std::string> lockDirs = LockDirectories();
        if (CommError busy = PortLockFile::CheckFree(device, lockDirs); !busy.ok())
            return Named(std::move(busy));
        const PortHolders scan = PortHolders::Scan(RootedFs("/"), ::getpid(), &device);
        if (const auto holders = scan.Holders(device); !holders.empty())
            return BusyBy(holders.front(), "open");
        const int fd = RetryEintr(
            [&] { return m_sys.Open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC); });
        if (fd < 0) {
            const int err = errno;
            if (err != EBUSY)
                return Fail("open");
            // The exclusive flag is set and this user cannot pass it. When no process has the
            // device open, a program that has ended left it (only the far end of a pseudo
            // terminal reopening it clears it then).
            const auto openers =
                PortHolders::Scan(RootedFs("/"), ::getpid(), &device).Openers(device);
            if (!openers.empty()) {
                if (auto winner = FindWinner(device, lockDirs, "open"))
                    return std::move(*winner);
                return BusyBy(openers.front(), "open");
            }
            CommError e = CommError::FromErrno(EBUSY, "open", path);
            e.detail = "left marked exclusive by a program that has ended";
            return e;
        }
        m_fd = fd;
        struct termios2 t {};
        if (Ioctl(TCGETS2, &t) < 0)
            return FailClose(ENOTTY, "open");
        if (RetryEintr([&] { return m_sys.Flock(m_fd, LOCK_EX | LOCK_NB); }) < 0) {
            const int err = errno;
            if (err != EWOULDBLOCK)
                return FailClose(err, "flock");
            Close();
            if (auto winner = FindWinner(device, lockDirs, "flock"))
                return std::move(*winner);
            // Only the far end's own process has it (a relay that locks its side too).
            const auto openers =
                PortHolders::Scan(RootedFs("/"), ::getpid(), &device).Openers(device);
            if (!openers.empty())
                return BusyBy(openers.front(), "flock");
            return CommError::FromErrno(EBUSY, "flock", m_path);
        }
        // The exclusive flag of another program (root passes it, so it is asked for). With no
        // other process holding the device it was left by a program that has ended: cleared.
        int excl = 0;
        if (Ioctl(TIOCGEXCL, &excl) == 0 && excl != 0) {
            const auto openers =
                PortHolders::Scan(RootedFs("/"), ::getpid(), &device).Openers(device);
            if (!openers.empty()) {
                Close();
                if (auto winner = FindWinner(device, lockDirs, "open"))
                    return std::move(*winner);
                return BusyBy(openers.front(), "open");
            }
            Ioctl(TIOCNXCL, nullptr);
        }
        {
            const SignalsHeld held;
            if (CommError busy = m_lock.Acquire(device, lockDirs); !busy.ok()) {
                Close();
                return Named(std::move(busy));
            }
            // A pseudo terminal keeps the flag while its master is open, also after this
            // process was killed, so it is set on hardware ports only (whose flag ends with
            // their last close); the lock file and flock keep other programs out of a pseudo
            // terminal.
            if (!IsPtySlave(st)) {
                Ioctl(TIOCEXCL, nullptr);
                m_exclusive = true;
            }
            m_releaseSlot = RegisterOpenPort(m_fd, m_exclusive, m_lock.Path().c_str());
        }
        // The kernel raised DTR and RTS at the open; drop both at once. Ports without modem
        // lines (pseudo terminals) refuse, which is fine.
        int lines = TIOCM_DTR | TIOCM_RTS;
        Ioctl(TIOCMBIC, &lines);
        m_stopFd = m_sys.EventFd();
        if (m_stopFd < 0)
            return FailClose(errno, "eventfd");
        int status = 0;
        m_modemPolling = Ioctl(TIOCMGET, &status) == 0;
        m_lastStatus = ToStatusBits(status);
        struct serial_icounter_struct ic {};
        m_errorPolling = Ioctl(TIOCGICOUNT, &ic) == 0;
        m_lastErrors = ic.frame + ic.overrun + ic.buf_overrun;
        return {};
    }

    CommError SetLine(const LineSettings& s) override {
        m_line = s;
        struct termios2 t {};
        if (Ioctl(TCGETS2, &t) < 0)
            return FailOnLine("tcgets");
        // No input parity check (unless errors are to be marked), no XON/XOFF, no character
        // translation.
        t.c_iflag = s.markErrors ? INPCK | PARMRK : 0;
        t.c_oflag = 0;
        t.c_lflag = 0;
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        tcflag_t c = CREAD | CLOCAL | HUPCL; // HUPCL: DTR and RTS end low at close
        switch (s.dataBits) {
        case 5:
            c |= CS5;
            break;
        case 6:
            c |= CS6;
            break;
        case 7:
            c |= CS7;
            break;
        default:
            c |= CS8;
            break;
        }
        switch (s.parity) {
        case ptNONE:
            break;
        case ptODD:
            c |= PARENB | PARODD;
            break;
        case ptEVEN:
            c |= PARENB;
            break;
        case ptMARK:
            c |= PARENB | CMSPAR | PARODD;
            break;
        case ptSPACE:
            c |= PARENB | CMSPAR;
            break;
        }
        if (s.stopBits != sbONE)
            c |= CSTOPB; // one and a half exists only as two on Linux
        const auto* code = std::find_if(std::begin(kBaudCodes), std::end(kBaudCodes),
                                        [&](const BaudCode& b) { return b.baud == s.baud; });
        c |= code != std::end(kBaudCodes) ? code->code : BOTHER;
        t.c_cflag = c;
        t.c_ispeed = s.baud;
        t.c_ospeed = s.baud;
        if (Ioctl(TCSETS2, &t) < 0)
            return FailOnLine("tcsets");
        return {};
    }

    void SetQueueSizes(std::uint32_t, std::uint32_t) override {
        // Linux tty drivers size their queues themselves; there is nothing to ask.
    }

    CommError PurgeInput() override {
        if (Ioctl(TCFLSH, IntArg(TCIFLUSH)) < 0)
            return Fail("tcflush");
        return {};
    }

    CommError SetDTR(bool on) override { return SetLines(TIOCM_DTR, on); }
    CommError SetRTS(bool on) override { return SetLines(TIOCM_RTS, on); }

    LineEvents WaitEvent() override {
        LineEvents out;
        out.status = m_lastStatus;
        for (;;) {
            if (m_cancelled.load(std::memory_order_acquire)) {
                out.stopped = true;
                return out;
            }
            struct pollfd fds[2] = {{m_stopFd, POLLIN, 0},
                                    {m_fd, static_cast<short>(m_inputDead ? 0 : POLLIN), 0}};
            const bool sample = m_modemPolling || m_errorPolling;
            const int r = m_sys.Poll(fds, m_inputDead ? 1 : 2, sample ? kSampleMs : -1);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                // The descriptor is unusable: from now on wait for the stop signal alone.
                m_inputDead = true;
                m_modemPolling = m_errorPolling = false;
                out.mask = ev::Err;
                return out;
            }
            if (fds[0].revents != 0) {
                out.stopped = true;
                return out;
            }
            std::uint32_t mask = 0;
            if (!m_inputDead) {
                if (fds[1].revents & POLLIN)
                    mask |= ev::RxChar;
                if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
                    // Hang-up (adapter unplugged, far end of a pseudo terminal closed): report
                    // it once and stop watching the input, which would stay ready forever.
                    m_inputDead = true;
                    m_hungUp.store((fds[1].revents & POLLHUP) != 0, std::memory_order_release);
                    mask |= ev::Err;
                }
            }
            if (m_modemPolling) {
                int bits = 0;
                if (Ioctl(TIOCMGET, &bits) == 0) {
                    const std::uint32_t now = ToStatusBits(bits);
                    const std::uint32_t changed = now ^ m_lastStatus;
                    if (changed & ms::CtsOn)
                        mask |= ev::Cts;
                    if (changed & ms::DsrOn)
                        mask |= ev::Dsr;
                    if (changed & ms::RlsdOn)
                        mask |= ev::Rlsd;
                    if (changed & ms::RingOn)
                        mask |= ev::Ring;
                    m_lastStatus = now;
                } else {
                    m_modemPolling = false;
                }
            }
            if (m_errorPolling) {
                struct serial_icounter_struct ic {};
                if (Ioctl(TIOCGICOUNT, &ic) == 0) {
                    const int errors = ic.frame + ic.overrun + ic.buf_overrun;
                    if (errors != m_lastErrors)
                        mask |= ev::Err;
                    m_lastErrors = errors;
                } else {
                    m_errorPolling = false;
                }
            }
            if (mask != 0) {
                out.mask = mask;
                return out;
            }
        }
    }

    void CancelWait() override {
        m_cancelled.store(true, std::memory_order_release);
        if (m_stopFd >= 0) {
            const std::uint64_t one = 1;
            RetryEintr([&] { return m_sys.Write(m_stopFd, &one, sizeof one); });
        }
    }

    bool LineHungUp() const override { return m_hungUp.load(std::memory_order_acquire); }

    std::size_t ClearErrors() override {
        int waiting = 0;
        if (m_fd < 0 || Ioctl(FIONREAD, &waiting) < 0 || waiting < 0)
            return 0;
        return static_cast<std::size_t>(waiting);
    }

    CommError Read(std::string& out, std::size_t max) override {
        out.assign(max, '\0');
        if (max == 0)
            return {};
        const ssize_t r = RetryEintr([&] { return m_sys.Read(m_fd, out.data(), max); });
        if (r < 0) {
            const int err = errno;
            out.clear();
            if (err == EAGAIN)
                return {};
            return CommError::FromErrno(err, "read", m_path);
        }
        out.resize(static_cast<std::size_t>(r));
        return {};
    }

    CommError Write(std::string_view bytes) override {
        if (m_fd < 0)
            return CommError::FromErrno(EBADF, "write", m_path);
        // Room in the driver's queue comes back at line speed; give it twice that and 2 s.
        const auto deadline =
            m_sys.Now() + std::chrono::microseconds(bytes.size() * CharacterMicros(m_line) * 2) +
            std::chrono::seconds(2);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t r = m_sys.Write(m_fd, bytes.data() + done, bytes.size() - done);
            if (r > 0) {
                done += static_cast<std::size_t>(r);
                m_wrote = true;
                continue;
            }
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0 && errno != EAGAIN)
                return FailOnLine("write");
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - m_sys.Now());
            if (left.count() <= 0)
                return CommError::FromErrno(ETIMEDOUT, "write", m_path);
            struct pollfd p = {m_fd, POLLOUT, 0};
            const int pr = m_sys.Poll(&p, 1, static_cast<int>(left.count()));
            if (pr < 0 && errno != EINTR)
                return Fail("poll");
            if (pr > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
                CommError e = CommError::FromErrno(EIO, "write", m_path);
                e.kind = CommErrorKind::HungUp;
                return e;
            }
        }
        return {};
    }

    CommError Drain() override {
        if (m_fd < 0 || !m_wrote)
            return {};
        m_wrote = false;
        const std::uint64_t charUs = CharacterMicros(m_line);
        int queued = 0;
        if (Ioctl(TIOCOUTQ, &queued) < 0) {
            if (errno == EIO)
                return HungUp(); // a hung-up tty answers every ioctl with EIO
            queued = 0;
        }
        const auto deadline =
            m_sys.Now() +
            std::chrono::microseconds(static_cast<std::uint64_t>(std::max(queued, 0)) * charUs * 3 /
                                      2) +
            std::chrono::milliseconds(500);
        const auto step = std::chrono::microseconds(std::clamp<std::uint64_t>(charUs, 1000, 5000));
        while (queued > 0) {
            if (m_sys.Now() >= deadline) {
                // A stalled line: discard the rest so that close cannot block for the driver's
                // closing wait (30 s on many ports), and say so.
                Ioctl(TCFLSH, IntArg(TCOFLUSH));
                CommError e = CommError::FromErrno(ETIMEDOUT, "drain", m_path);
                e.kind = CommErrorKind::Discarded;
                e.text = "written bytes did not leave the line in time";
                e.detail = std::to_string(queued) + " bytes discarded";
                return e;
            }
            m_sys.SleepFor(step);
            if (Ioctl(TIOCOUTQ, &queued) < 0) {
                if (errno == EIO)
                    return HungUp();
                queued = 0;
            }
        }
        // The count leaves out the UART's FIFO and shift register and a USB adapter's own
        // buffer. A UART tells when its transmitter is empty (bounded by a 64-byte FIFO);
        // elsewhere two character times cover what the adapter still holds.
        const auto fifoDeadline = m_sys.Now() + std::chrono::microseconds(66 * charUs);
        int lsr = 0;
        bool uartKnows = false;
        while (Ioctl(TIOCSERGETLSR, &lsr) == 0) {
            uartKnows = true;
            if ((lsr & TIOCSER_TEMT) || m_sys.Now() >= fifoDeadline)
                break;
            m_sys.SleepFor(step);
        }
        if (!uartKnows)
            m_sys.SleepFor(std::chrono::microseconds(2 * charUs));
        // A hang-up after the last write (an adapter pulled, the far end gone) means the bytes
        // may never have reached the line.
        struct pollfd p = {m_fd, POLLOUT, 0};
        if (RetryEintr([&] { return m_sys.Poll(&p, 1, 0); }) > 0 &&
            (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
            return HungUp();
        return {};
    }

    void Close() override {
        const SignalsHeld held; // the release slot and the lock file go together
        UnregisterOpenPort(m_releaseSlot);
        m_releaseSlot = -1;
        if (m_fd >= 0) {
            // Our exclusive flag belongs to the tty, which can outlive this descriptor: cleared
            // so the port is free at once. A flag we did not set is never touched.
            if (m_exclusive)
                Ioctl(TIOCNXCL, nullptr);
            m_exclusive = false;
            m_sys.Close(m_fd); // never retried: the descriptor is gone even on EINTR
            m_fd = -1;
        }
        m_lock.Release();
        if (m_stopFd >= 0) {
            m_sys.Close(m_stopFd);
            m_stopFd = -1;
        }
    }

private:
    static constexpr int kSampleMs = 10;    // modem lines and error counters are polled this often
    static constexpr int kWinnerLooks = 30; // 10 ms apart

    int Ioctl(unsigned long request, void* arg) {
        return RetryEintr([&] { return m_sys.Ioctl(m_fd, request, arg); });
    }

    CommError Fail(const char* call) { return CommError::FromErrno(errno, call, m_path); }

    // A call on the line itself: a tty refuses it with EIO once hung up.
    CommError FailOnLine(const char* call) {
        CommError e = Fail(call);
        if (e.code == EIO)
            e.kind = CommErrorKind::HungUp;
        return e;
    }

    CommError HungUp() const {
        CommError e = CommError::FromErrno(EIO, "drain", m_path);
        e.kind = CommErrorKind::HungUp;
        return e;
    }

    CommError FailClose(int err, const char* call) {
        Close();
        return CommError::FromErrno(err, call, m_path);
    }

    // The error names the path as the caller gave it.
    CommError Named(CommError e) const {
        e.path = m_path;
        return e;
    }

    // Another program took the port between the checks above and our own claim: two tools
    // racing for it. The winner is looked for again for a moment (it writes its lock file just
    // after its claim), so that the refusal names it: the lock file's owner, else a process
    // holding the device, never the far end of a pseudo terminal (the relay that owns it).
    std::optional<CommError> FindWinner(const std::string& device,
                                        const std::vector<std::string>& lockDirs,
                                        const char* call) {
        for (int attempt = 0; attempt < kWinnerLooks; ++attempt) {
            if (CommError busy = PortLockFile::CheckFree(device, lockDirs); busy.holderPid > 0) {
                busy.call = call;
                return Named(std::move(busy));
            }
            const PortHolders now = PortHolders::Scan(RootedFs("/"), ::getpid(), &device);
            if (const auto holders = now.Holders(device); !holders.empty())
                return BusyBy(holders.front(), call);
            m_sys.SleepFor(std::chrono::milliseconds(10));
        }
        return std::nullopt;
    }

    CommError BusyBy(const PortHolder& holder, const char* call) const {
        CommError e = CommError::FromErrno(EBUSY, call, m_path);
        e.holderPid = holder.pid;
        e.holderProgram = holder.program;
        return e;
    }

    // The kernel's class of a character device says whether it is a tty before anyone opens
    // it (/dev/null is "mem"). Unknown (no sysfs) counts as a tty; opening tells then.
    static bool KnownNotTty(const struct stat& st) {
        const std::string link = "/sys/dev/char/" + std::to_string(major(st.st_rdev)) + ":" +
                                 std::to_string(minor(st.st_rdev)) + "/subsystem";
        char target[256];
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return false;
        const std::string_view text(target, static_cast<std::size_t>(n));
        return text.substr(text.find_last_of('/') + 1) != "tty";
    }

    // Unix 98 pseudo terminal slaves (majors 136-143) and the old BSD ones (major 3).
    static bool IsPtySlave(const struct stat& st) {
        const unsigned int m = major(st.st_rdev);
        return (m >= 136 && m <= 143) || m == 3;
    }

    CommError SetLines(int bit, bool on) {
        if (m_fd < 0)
            return CommError::FromErrno(EBADF, on ? "set" : "clear", m_path);
        int bits = bit;
        if (Ioctl(on ? TIOCMBIS : TIOCMBIC, &bits) < 0) {
            CommError e = Fail(on ? "tiocmbis" : "tiocmbic");
            if (e.code == ENOTTY || e.code == EINVAL)
                e.kind = CommErrorKind::NoModemLines; // a pseudo terminal, a virtual port
            return e;
        }
        return {};
    }

    static std::uint32_t ToStatusBits(int tiocm) {
        std::uint32_t s = 0;
        if (tiocm & TIOCM_CTS)
            s |= ms::CtsOn;
        if (tiocm & TIOCM_DSR)
            s |= ms::DsrOn;
        if (tiocm & TIOCM_RI)
            s |= ms::RingOn;
        if (tiocm & TIOCM_CD)
            s |= ms::RlsdOn;
        return s;
    }

    PosixCalls& m_sys;
    std::string m_path;
    int m_fd = -1;
    bool m_exclusive = false; // we set the exclusive flag, so we clear it
    PortLockFile m_lock;
    int m_releaseSlot = -1;
    int m_stopFd = -1;
    LineSettings m_line;
    std::atomic<bool> m_cancelled{false};
    // Receive thread only, after Open:
    bool m_inputDead = false;
    std::atomic<bool> m_hungUp{false}; // set by the receive thread, read in its hand-over
    bool m_modemPolling = false;
    bool m_errorPolling = false;
    std::uint32_t m_lastStatus = 0;
    int m_lastErrors = 0;
    // Owning thread only:
    bool m_wrote = false;
};

} // namespace

std::unique_ptr<CommBackend> MakePosixCommBackend(PosixCalls& calls) {
    return std::make_unique<PosixCommBackend>(calls);
}

std::unique_ptr<CommBackend> MakeSystemCommBackend() {
    return MakePosixCommBackend(SystemPosixCalls());
}

} // namespace lx40
