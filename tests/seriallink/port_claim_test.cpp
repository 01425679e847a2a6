// Who else has the port, seen by Open on real pseudo terminals with holder processes of the
// test's own: lock files (live, stale, unreadable names), a program holding the port without any
// lock, the far end of a pseudo terminal, a holder killed with SIGKILL, an exclusive flag left by
// a program that has ended, a terminal of another devpts instance that only shares the path, and
// the release of a port by a signal.
#include "ChildProcess.h"
#include "PtyPair.h"
#include "TempLockDir.h"
#include "seriallink/PortLockFile.h"
#include "seriallink/PortRelease.h"
#include "seriallink/TComPort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <termios.h>
#include <vector>

namespace lx40 {
namespace {

using test::ChildProcess;
using test::PtyPair;

std::string LockPathOf(const PtyPair& pty) {
    return test::LockDir() + "/" + LockFileName(pty.slavePath);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// The port opens as free and what is sent arrives at the far end.
void OpensAndSends(PtyPair& pty) {
    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_TRUE(port.SendString("<>"));
    port.Close();
    EXPECT_EQ(pty.ReadSome(2), "<>");
}

TEST(PortClaim, AProgramWithoutALockKeepsItsLineSettingsAndItsInput) {
    PtyPair pty;
    ChildProcess terminal([&](ChildProcess& self) {
        ::close(pty.master); // a terminal program has the slave only
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        struct termios t {};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B115200);
        self.Ready(fd >= 0 && ::tcsetattr(fd, TCSANOW, &t) == 0 ? 'y' : 'n');
        self.WaitForRelease();
        ::tcgetattr(fd, &t);
        char buf[8] = {};
        struct pollfd p = {fd, POLLIN, 0};
        ::poll(&p, 1, 2000);
        const ssize_t n = ::read(fd, buf, sizeof buf);
        return ::cfgetospeed(&t) == B115200 && n == 3 && std::string(buf, 3) == "abc" ? 'k' : 'c';
    });
    ASSERT_EQ(terminal.ReadyReport(), 'y');
    ASSERT_EQ(::write(pty.master, "abc", 3), 3); // input the terminal has not read yet

    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    EXPECT_FALSE(port.Connected());
    const CommError& e = port.LastError();
    EXPECT_EQ(e.code, EBUSY);
    EXPECT_EQ(e.kind, CommErrorKind::Busy);
    EXPECT_EQ(e.holderPid, terminal.Pid());
    EXPECT_FALSE(e.holderProgram.empty());
    EXPECT_NE(e.Describe().find("pid " + std::to_string(terminal.Pid())), std::string::npos)
        << e.Describe();
    EXPECT_FALSE(Exists(LockPathOf(pty)));
    EXPECT_EQ(terminal.Release(), 'k'); // 115200 baud and "abc" still there
}

TEST(PortClaim, TheFarEndOfAPseudoTerminalIsNoHolderEvenWithTheSlaveOpen) {
    PtyPair pty;
    ChildProcess bridge([&](ChildProcess& self) {
        // Owns the master (inherited) and keeps the slave open too, as a bridge may.
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        self.Ready(fd >= 0 ? 'y' : 'n');
        self.WaitForRelease();
        return 'x';
    });
    ASSERT_EQ(bridge.ReadyReport(), 'y');
    OpensAndSends(pty);
    bridge.Release();
}

TEST(PortClaim, ATerminalOfAnotherDevptsInstanceWithTheSamePathIsNoHolder) {
    PtyPair pty;
    const std::string index = pty.slavePath.substr(std::string("/dev/pts/").size());
    ChildProcess container([&](ChildProcess& self) {
        // A chroot or container with a devpts instance of its own, in the same process table:
        // its "/dev/pts/<index>" is another terminal.
        ::close(pty.master);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("devpts", "/dev/pts", "devpts", 0, "newinstance,ptmxmode=0666") != 0)
            return 's';
        std::vector<int> masters;
        for (int i = 0; i <= std::stoi(index); ++i) {
            const int m = ::open("/dev/pts/ptmx", O_RDWR | O_NOCTTY);
            if (m < 0 || ::unlockpt(m) != 0)
                return 'n';
            masters.push_back(m);
        }
        // The terminal program there has the slave open; its master stays with this process.
        int opened[2];
        if (::pipe(opened) != 0)
            return 'n';
        const pid_t terminal = ::fork();
        if (terminal == 0) {
            const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            for (int m : masters)
                ::close(m);
            const char c = fd >= 0 ? 'y' : 'n';
            (void)!::write(opened[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        char c = 'n';
        (void)!::read(opened[0], &c, 1);
        self.Ready(c);
        self.WaitForRelease();
        ::kill(terminal, SIGKILL);
        ::waitpid(terminal, nullptr, 0);
        return 'x';
    });
    const char ready = container.ReadyReport();
    if (ready == 's')
        GTEST_SKIP() << "no private mount namespace and devpts instance here (needs root)";
    ASSERT_EQ(ready, 'y');

    OpensAndSends(pty);
    container.Release();
}

enum class LockOwner { LiveProcess, EndedProcess, NoProcessId, ThisProcessWhileOpen };
struct LockRow {
    LockOwner owner;
    bool opens;
};
class LockFile : public ::testing::TestWithParam<LockRow> {};

TEST_P(LockFile, ALiveOwnerHoldsThePortAStaleFileIsReplaced) {
    PtyPair pty;
    const std::string path = LockPathOf(pty);
    std::optional<ChildProcess> owner;
    pid_t pid = 0;
    switch (GetParam().owner) {
    case LockOwner::LiveProcess:
        owner.emplace([](ChildProcess& self) {
            self.Ready('y');
            self.WaitForRelease();
            return 'x';
        });
        ASSERT_EQ(owner->ReadyReport(), 'y');
        pid = owner->Pid();
        break;
    case LockOwner::EndedProcess:
        owner.emplace([](ChildProcess&) { return 'x'; });
        owner->Wait();
        pid = owner->Pid();
        break;
    case LockOwner::NoProcessId:
    case LockOwner::ThisProcessWhileOpen:
        break;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
    const std::string before = GetParam().owner == LockOwner::NoProcessId ? "junk\n" : text;
    if (GetParam().owner != LockOwner::ThisProcessWhileOpen)
        std::ofstream(path, std::ios::binary) << before;

    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    if (!GetParam().opens) {
        EXPECT_FALSE(port.Connected());
        EXPECT_EQ(port.LastError().kind, CommErrorKind::Busy);
        EXPECT_EQ(port.LastError().holderPid, pid);
        EXPECT_EQ(port.LastError().path, pty.slavePath);
        EXPECT_EQ(ReadText(path), before); // another program's lock is left as it was
        owner->Release();
        std::remove(path.c_str());
        return;
    }
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    EXPECT_EQ(ReadText(path), text); // ours while open, in the form other programs read
    TComPort second; // a second opening in the same program
    second.Port = pty.slavePath;
    second.Open();
    EXPECT_FALSE(second.Connected());
    EXPECT_EQ(second.LastError().kind, CommErrorKind::Busy);
    port.Close();
    EXPECT_FALSE(Exists(path));
}

INSTANTIATE_TEST_SUITE_P(Owners, LockFile,
                         ::testing::Values(LockRow{LockOwner::LiveProcess, false},
                                           LockRow{LockOwner::EndedProcess, true},
                                           LockRow{LockOwner::NoProcessId, true},
                                           LockRow{LockOwner::ThisProcessWhileOpen, true}));

TEST(PortClaim, AHolderKilledWithSigkillLeavesThePortFree) {
    PtyPair pty;
    ChildProcess holder([&](ChildProcess& self) {
        TComPort port;
        port.Port = pty.slavePath;
        port.Open();
        self.Ready(port.Connected() && port.SendString("<>") ? 'y' : 'n');
        self.WaitForRelease();
        return 'x';
    });
    ASSERT_EQ(holder.ReadyReport(), 'y');
    ASSERT_TRUE(Exists(LockPathOf(pty)));
    ::kill(holder.Pid(), SIGKILL);
    holder.Wait();

    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_EQ(ReadLockOwner(LockPathOf(pty)), getpid()); // the stale lock was replaced
    port.Close();
}

TEST(PortClaim, AnExclusiveFlagLeftByAProgramThatHasEndedIsNoHolder) {
    PtyPair pty;
    ChildProcess careless([&](ChildProcess&) {
        ::close(pty.master);
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0 ? 'y' : 'n'; // and ends without clearing
    });
    ASSERT_EQ(careless.ReadyReport(), 'y');
    careless.Wait();

    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    if (::geteuid() != 0) {
        // Only root may open past the flag; the reason says it was left behind.
        EXPECT_FALSE(port.Connected());
        EXPECT_EQ(port.LastError().kind, CommErrorKind::Busy);
        EXPECT_NE(port.LastError().Describe().find("ended"), std::string::npos);
        return;
    }
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    port.Close();
    const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    int exclusive = 1;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    ::close(fd);
}

// A signal number, or 0: the program calls exit() (as a library does when the display
// connection is lost), skipping the destructors of the windows that own the ports.
class ReleaseOnSignal : public ::testing::TestWithParam<int> {};

TEST_P(ReleaseOnSignal, ClearsTheExclusiveFlagAndRemovesTheLockFile) {
    PtyPair pty;
    const std::string lock = test::LockDir() + "/LCK..released";
    ChildProcess holder([&](ChildProcess& self) {
        ::close(pty.master);
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool excl = fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0;
        std::ofstream(lock) << getpid() << "\n";
        InstallReleaseOnSignals();
        self.Ready(excl && RegisterOpenPort(fd, true, lock.c_str()) >= 0 ? 'y' : 'n');
        self.WaitForRelease(); // the signal ends the child here
        std::fflush(nullptr);
        std::exit(3);
        return 'x';
    });
    ASSERT_EQ(holder.ReadyReport(), 'y');
    if (GetParam() == 0) {
        const int status = holder.ReleaseAndWait();
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 3);
    } else {
        ::kill(holder.Pid(), GetParam());
        const int status = holder.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << status; // the signal's own end, not an exit
        EXPECT_EQ(WTERMSIG(status), GetParam());
    }
    EXPECT_FALSE(Exists(lock));
    const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << "still exclusive";
    int exclusive = 1;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0);
    ::close(fd);
}

INSTANTIATE_TEST_SUITE_P(Signals, ReleaseOnSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP, 0));

} // namespace
} // namespace lx40
