// Who else has the port, seen by Open on real pseudo terminals with holder processes of the
// test's own: lock files (live, stale, unreadable names), a program holding the port without any
// lock, the far end of a pseudo terminal, a holder killed with SIGKILL, an exclusive flag left by
// a program that has ended, a terminal of another devpts instance that only shares the path, and
// the release of a port by a signal.
#include "seriallink/PortLockFile.h"
#include "seriallink/PortRelease.h"
#include "seriallink/PosixCalls.h"
#include "seriallink/SystemConsole.h"
#include "seriallink/TComPort.h"
#include "support/ChildProcess.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/TempLockDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>
#include <optional>
#include <sstream>
#include <fcntl.h>
#include <unistd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <vector>

namespace lx40 {
namespace {

using test::ChildEnd;
using test::ChildReport;
using test::HelperChild;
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
    HelperChild terminal([&](HelperChild& self) {
        ::close(pty.master); // a terminal program has the slave only
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        struct termios t {};
        ::tcgetattr(fd, &t);
        ::cfmakeraw(&t);
        ::cfsetspeed(&t, B115200);
        self.Ready(fd >= 0 && ::tcsetattr(fd, TCSANOW, &t) == 0 ? ChildReport::Ready
                                                                : ChildReport::Failed);
        self.WaitForRelease();
        ::tcgetattr(fd, &t);
        char buf[8] = {};
        struct pollfd p = {fd, POLLIN, 0};
        ::poll(&p, 1, 2000);
        const ssize_t n = ::read(fd, buf, sizeof buf);
        return ::cfgetospeed(&t) == B115200 && n == 3 && std::string(buf, 3) == "abc"
                   ? ChildReport::Kept
                   : ChildReport::Failed;
    });
    ASSERT_EQ(terminal.ReadyReport(), ChildReport::Ready);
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
    EXPECT_EQ(terminal.Release(), ChildReport::Kept); // 115200 baud and "abc" still there
}

// The far end's bridge or relay: owns the master (inherited) and keeps the slave open too, as
// socat may.
std::function<ChildReport(HelperChild&)> KeepsTheSlaveOpen(const PtyPair& pty) {
    return [&pty](HelperChild& self) {
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        self.Ready(fd >= 0 ? ChildReport::Ready : ChildReport::Failed);
        self.WaitForRelease();
        return ChildReport::Done;
    };
}

TEST(PortClaim, TheFarEndOfAPseudoTerminalIsNoHolderEvenWithTheSlaveOpen) {
    PtyPair pty;
    HelperChild bridge(KeepsTheSlaveOpen(pty));
    ASSERT_EQ(bridge.ReadyReport(), ChildReport::Ready);
    OpensAndSends(pty);
    bridge.Release();
}

TEST(PortClaim, ATerminalOfAnotherDevptsInstanceWithTheSamePathIsNoHolder) {
    PtyPair pty;
    const std::string index = pty.slavePath.substr(std::string("/dev/pts/").size());
    HelperChild container([&](HelperChild& self) {
        // A chroot or container with a devpts instance of its own, in the same process table:
        // its "/dev/pts/<index>" is another terminal.
        ::close(pty.master);
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("devpts", "/dev/pts", "devpts", 0, "newinstance,ptmxmode=0666") != 0)
            return ChildReport::Unsupported;
        std::vector<int> masters;
        for (int i = 0; i <= std::stoi(index); ++i) {
            const int m = ::open("/dev/pts/ptmx", O_RDWR | O_NOCTTY);
            if (m < 0 || ::unlockpt(m) != 0)
                return ChildReport::Failed;
            masters.push_back(m);
        }
        // The terminal program there has the slave open; its master stays with this process.
        HelperChild terminal([&](HelperChild& program) {
            const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
            for (int m : masters)
                ::close(m);
            program.Ready(fd >= 0 ? ChildReport::Ready : ChildReport::Failed);
            ::pause();
            return ChildReport::Done;
        });
        self.Ready(terminal.ReadyReport());
        self.WaitForRelease();
        terminal.Kill();
        return ChildReport::Done;
    });
    const ChildReport ready = container.ReadyReport();
    if (ready == ChildReport::Unsupported)
        GTEST_SKIP() << "no private mount namespace and devpts instance here (needs root)";
    ASSERT_EQ(ready, ChildReport::Ready);

    OpensAndSends(pty);
    container.Release();
}

// Lets something happen just before the component opens the device: another tool winning the
// race for the port after the component found it free.
class RacedCalls : public PosixCalls {
public:
    std::function<void()> beforeOpen;
    int Open(const char* path, int flags) override {
        if (beforeOpen)
            std::exchange(beforeOpen, nullptr)();
        return PosixCalls::Open(path, flags);
    }
};

TEST(PortClaim, TheLoserOfARaceNamesTheWinnerNeverTheRelayOfTheFarEnd) {
    PtyPair pty;
    HelperChild relay(KeepsTheSlaveOpen(pty));
    ASSERT_EQ(relay.ReadyReport(), ChildReport::Ready);
    // The winner: another tool that claims the port once told to.
    HelperChild winner([&](HelperChild& self) {
        ::close(pty.master);
        self.Ready(ChildReport::Waiting);
        self.WaitForRelease();
        TComPort port;
        port.Port = pty.slavePath;
        port.Open();
        self.Ready(port.Connected() ? ChildReport::Ready : ChildReport::Failed);
        self.WaitForRelease();
        return ChildReport::Done;
    });
    ASSERT_EQ(winner.ReadyReport(), ChildReport::Waiting);

    RacedCalls calls;
    ChildReport claimed = ChildReport::Nothing;
    calls.beforeOpen = [&] { claimed = winner.Go(); };
    TComPort port([&calls] { return MakePosixCommBackend(calls); });
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_EQ(claimed, ChildReport::Ready);
    EXPECT_FALSE(port.Connected());
    const CommError& e = port.LastError();
    EXPECT_EQ(e.kind, CommErrorKind::Busy);
    EXPECT_EQ(e.holderPid, winner.Pid()) << e.Describe();
    EXPECT_NE(e.Describe().find("pid " + std::to_string(winner.Pid())), std::string::npos)
        << e.Describe();
    winner.Release();
    relay.Release();
}

struct ConsoleRow {
    const char* name;
    // The fixture machine's console lists; "@" stands for the pseudo terminal's name below
    // /dev ("pts/N"), "#" for its device number ("136:N").
    const char* consoles;
    const char* active;
    const char* allow; // the device the user named to allow it; "@" for the port's own path
    bool opens;
};

void PrintTo(const ConsoleRow& r, std::ostream* os) {
    *os << r.name;
}

class ConsolePort : public ::testing::TestWithParam<ConsoleRow> {};

std::string Filled(std::string text, const std::string& name, const std::string& number) {
    for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, name);
    for (std::size_t at; (at = text.find('#')) != std::string::npos;)
        text.replace(at, 1, number);
    return text;
}

// A port that carries the kernel's console is not opened (nothing written, its line settings
// untouched) unless the user named exactly that device to allow it.
TEST_P(ConsolePort, OpensOnlyWhenTheUserNamedItToAllowIt) {
    PtyPair pty;
    struct stat st {};
    ASSERT_EQ(::stat(pty.slavePath.c_str(), &st), 0);
    const std::string name = pty.slavePath.substr(5);
    const std::string number = std::to_string(major(st.st_rdev)) + ":" +
                               std::to_string(minor(st.st_rdev));
    test::TempDir root;
    std::filesystem::create_directories(root.file("proc"));
    std::filesystem::create_directories(root.file("sys/class/tty/console"));
    test::writeAll(root.file("proc/consoles"), Filled(GetParam().consoles, name, number));
    test::writeAll(root.file("sys/class/tty/console/active"), Filled(GetParam().active, name, number));
    ::setenv("LX40_SYSROOT", root.path().c_str(), 1);
    struct termios before {};
    ::tcgetattr(pty.master, &before);

    TComPort port;
    port.Port = pty.slavePath;
    port.AllowConsole = GetParam().allow[0] == '@' ? pty.slavePath : GetParam().allow;
    port.Open();
    ::unsetenv("LX40_SYSROOT");
    if (GetParam().opens) {
        ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
        EXPECT_TRUE(port.SendString("<>"));
        port.Close();
        EXPECT_EQ(pty.ReadSome(2), "<>");
        return;
    }
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.LastError().kind, CommErrorKind::Console);
    EXPECT_NE(port.LastError().Describe().find("system console"), std::string::npos)
        << port.LastError().Describe();
    EXPECT_NE(port.LastError().Describe().find("--allow-console " + pty.slavePath),
              std::string::npos)
        << port.LastError().Describe();
    EXPECT_EQ(pty.ReadSome(1, 100), "");
    struct termios after {};
    ::tcgetattr(pty.master, &after);
    EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    EXPECT_FALSE(Exists(LockPathOf(pty)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ConsolePort,
    ::testing::Values(
        ConsoleRow{"ListedByName", "@                -W- (EC  p a)    #\n", "tty0\n", "", false},
        ConsoleRow{"ActiveOnly", "", "tty0 @\n", "", false},
        ConsoleRow{"ByDeviceNumberUnderAnotherName", "ttyS9    -W- (EC  p a)    #\n", "", "",
                   false},
        ConsoleRow{"AllowedForAnotherDevice", "@   -W- (EC  p a)    #\n", "", "/dev/ttyS0", false},
        ConsoleRow{"AllowedByItsOwnPath", "@   -W- (EC  p a)    #\n", "", "@", true},
        ConsoleRow{"AnotherPortIsTheConsole", "ttyS0    -W- (EC  p a)    4:64\n", "tty0 ttyS0\n",
                   "", true}),
    [](const auto& info) { return std::string(info.param.name); });

// /dev/console writes into the console whatever the lists say, by its name or through a link.
TEST(ConsoleDevice, IsRefusedWithoutAnyListedConsole) {
    struct stat st {};
    if (::stat("/dev/console", &st) != 0 || !S_ISCHR(st.st_mode) || st.st_rdev != makedev(5, 1))
        GTEST_SKIP() << "no /dev/console device here";
    test::TempDir dir;
    const std::string link = dir.file("display");
    ASSERT_EQ(::symlink("/dev/console", link.c_str()), 0);
    for (const std::string& path : {std::string("/dev/console"), link}) {
        EXPECT_TRUE(IsConsoleDevice(path, {})) << path;
        const CommError e = CheckConsoleClaim(path, "");
        EXPECT_EQ(e.kind, CommErrorKind::Console) << path << ": " << e.Describe();
        EXPECT_EQ(CheckConsoleClaim(path, "/dev/console").kind, CommErrorKind::None) << path;
    }
}

// The forms of a lock file, as they are read: the pid in the text forms serial programs write
// (FHS "%10d\n", with a program and a user name after it, CR LF, trailing blanks, a tab) or as
// the 4 bytes of an int, whose bytes may look like digits ("12\0\0" is 12849 on this machine's
// byte order); everything else tells no owner.
TEST(LockFileForm, IsReadAsAPidOnlyInAKnownForm) {
    auto binary = [](std::int32_t pid) { return std::string(reinterpret_cast<const char*>(&pid), 4); };
    struct Row {
        std::string bytes;
        LockForm form;
        pid_t pid = 0;
    };
    const std::vector<Row> rows = {
        {"     12345\n", LockForm::Pid, 12345},
        {"123\n", LockForm::Pid, 123},
        {"12345", LockForm::Pid, 12345},
        {"     12345 minicom root\n", LockForm::Pid, 12345},
        {"12345\r\n", LockForm::Pid, 12345},
        {"12345   \n", LockForm::Pid, 12345},
        {"\t12345\tpicocom\n", LockForm::Pid, 12345},
        {std::string("12345\n\0\0", 8), LockForm::Pid, 12345},
        {std::string(240, ' ') + "77 x", LockForm::Pid, 77},
        {binary(4242), LockForm::Pid, 4242},
        {binary(12849), LockForm::Pid, 12849},
        {binary(0), LockForm::Unknown},
        {binary(-7), LockForm::Unknown},
        {"abc\n", LockForm::Unknown},
        {"", LockForm::Unknown},
        {"\n", LockForm::Unknown},
        {"0\n", LockForm::Unknown},
        {"-5\n", LockForm::Unknown},
        {"+5\n", LockForm::Unknown},
        {"12ab\n", LockForm::Unknown},
        {"1234.5\n", LockForm::Unknown},
        {"99999999999\n", LockForm::Unknown},
        {"minicom 12345\n", LockForm::Unknown},
    };
    test::TempDir dir;
    const std::string path = dir.file("LCK..ttyS9");
    EXPECT_EQ(ReadLockFile(path).form, LockForm::Absent);
    for (const Row& row : rows) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << row.bytes;
        const LockContent c = ReadLockFile(path);
        EXPECT_EQ(c.form, row.form) << testing::PrintToString(row.bytes);
        EXPECT_EQ(c.pid, row.pid) << testing::PrintToString(row.bytes);
        EXPECT_EQ(ReadLockOwner(path),
                  row.form == LockForm::Pid ? std::optional<pid_t>(row.pid) : std::nullopt);
    }
}

// What a lock file does to the port and what becomes of the file: a live owner in any known
// form holds the port and its file stays; a known form naming an ended process is stale and
// replaced by ours; a file of no known form is never removed and the refusal names it.
enum class LockOwner { LiveProcess, EndedProcess, NoProcess, ThisProcessWhileOpen };
enum class Outcome { Opens, HeldByOwner, HeldByLockFile };
struct LockRow {
    const char* name;
    LockOwner owner;
    const char* format; // printf format of the file with the owner's pid, or the file itself
    Outcome outcome;
    bool binary = false; // the pid as the 4 bytes of an int, as some programs still write it
};
class LockFile : public ::testing::TestWithParam<LockRow> {};

TEST_P(LockFile, ALiveOwnerHoldsThePortAStaleFileIsReplacedAnUnknownOneStands) {
    const LockRow& row = GetParam();
    PtyPair pty;
    const std::string path = LockPathOf(pty);
    std::optional<HelperChild> owner;
    pid_t pid = 0;
    switch (row.owner) {
    case LockOwner::LiveProcess:
        owner.emplace([](HelperChild& self) {
            self.Ready(ChildReport::Ready);
            self.WaitForRelease();
            return ChildReport::Done;
        });
        ASSERT_EQ(owner->ReadyReport(), ChildReport::Ready);
        pid = owner->Pid();
        break;
    case LockOwner::EndedProcess:
        owner.emplace([](HelperChild&) { return ChildReport::Done; });
        owner->Wait();
        pid = owner->Pid();
        break;
    case LockOwner::NoProcess:
    case LockOwner::ThisProcessWhileOpen:
        break;
    }
    char text[64];
    std::snprintf(text, sizeof text, row.format, static_cast<int>(pid));
    const std::int32_t binaryPid = pid;
    const std::string before =
        row.binary ? std::string(reinterpret_cast<const char*>(&binaryPid), 4) : text;
    if (row.owner != LockOwner::ThisProcessWhileOpen)
        std::ofstream(path, std::ios::binary) << before;

    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    if (row.outcome != Outcome::Opens) {
        EXPECT_FALSE(port.Connected());
        const CommError& e = port.LastError();
        EXPECT_EQ(e.kind, CommErrorKind::Busy);
        EXPECT_EQ(e.path, pty.slavePath);
        if (row.outcome == Outcome::HeldByOwner) {
            EXPECT_EQ(e.holderPid, pid);
            EXPECT_EQ(e.lockFault, LockFault::None);
        } else {
            EXPECT_EQ(e.holderPid, 0);
            EXPECT_EQ(e.lockFault, LockFault::UnknownForm);
            EXPECT_EQ(e.lockFile, path);
            EXPECT_NE(e.Describe().find(path), std::string::npos) << e.Describe();
        }
        EXPECT_EQ(ReadText(path), before); // another program's lock is left as it was
        EXPECT_EQ(pty.ReadSome(1, 50), ""); // and nothing reached its line
        if (owner)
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

INSTANTIATE_TEST_SUITE_P(
    Forms, LockFile,
    ::testing::Values(
        LockRow{"LiveFhs", LockOwner::LiveProcess, "%10d\n", Outcome::HeldByOwner},
        LockRow{"LiveWithProgramAndUser", LockOwner::LiveProcess, "%10d minicom root\n",
                Outcome::HeldByOwner},
        LockRow{"LiveCrLf", LockOwner::LiveProcess, "%d\r\n", Outcome::HeldByOwner},
        LockRow{"LiveTrailingBlanks", LockOwner::LiveProcess, "%d    \n", Outcome::HeldByOwner},
        LockRow{"LiveNoLineEnd", LockOwner::LiveProcess, "%d", Outcome::HeldByOwner},
        LockRow{"LiveBinary", LockOwner::LiveProcess, "", Outcome::HeldByOwner, true},
        LockRow{"EndedFhs", LockOwner::EndedProcess, "%10d\n", Outcome::Opens},
        LockRow{"EndedWithProgramAndUser", LockOwner::EndedProcess, "%10d minicom root\n",
                Outcome::Opens},
        LockRow{"EndedCrLf", LockOwner::EndedProcess, "%d\r\n", Outcome::Opens},
        LockRow{"EndedBinary", LockOwner::EndedProcess, "", Outcome::Opens, true},
        LockRow{"Garbage", LockOwner::NoProcess, "junk\n", Outcome::HeldByLockFile},
        LockRow{"Empty", LockOwner::NoProcess, "", Outcome::HeldByLockFile},
        LockRow{"PidZero", LockOwner::NoProcess, "%10d\n", Outcome::HeldByLockFile},
        LockRow{"BinaryZero", LockOwner::NoProcess, "", Outcome::HeldByLockFile, true},
        LockRow{"NameFirst", LockOwner::NoProcess, "minicom 4242\n", Outcome::HeldByLockFile},
        LockRow{"OursWhileOpen", LockOwner::ThisProcessWhileOpen, "", Outcome::Opens}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PortClaim, AHolderKilledWithSigkillLeavesThePortFree) {
    PtyPair pty;
    HelperChild holder([&](HelperChild& self) {
        TComPort port;
        port.Port = pty.slavePath;
        port.Open();
        self.Ready(port.Connected() && port.SendString("<>") ? ChildReport::Ready
                                                             : ChildReport::Failed);
        self.WaitForRelease();
        return ChildReport::Done;
    });
    ASSERT_EQ(holder.ReadyReport(), ChildReport::Ready);
    ASSERT_TRUE(Exists(LockPathOf(pty)));
    holder.Kill();

    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_EQ(ReadLockOwner(LockPathOf(pty)), getpid()); // the stale lock was replaced
    port.Close();
}

TEST(PortClaim, AnExclusiveFlagLeftByAProgramThatHasEndedIsNoHolder) {
    PtyPair pty;
    HelperChild careless([&](HelperChild&) {
        ::close(pty.master);
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        // Ends without clearing the flag.
        return fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0 ? ChildReport::Ready : ChildReport::Failed;
    });
    ASSERT_EQ(careless.ReadyReport(), ChildReport::Ready);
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
    HelperChild holder([&](HelperChild& self) {
        ::close(pty.master);
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const bool excl = fd >= 0 && ::ioctl(fd, TIOCEXCL) == 0;
        std::ofstream(lock) << getpid() << "\n";
        InstallReleaseOnSignals();
        self.Ready(excl && RegisterOpenPort(fd, true, lock.c_str()) >= 0 ? ChildReport::Ready
                                                                         : ChildReport::Failed);
        self.WaitForRelease(); // the signal ends the child here
        std::fflush(nullptr);
        std::exit(3);
        return ChildReport::Done;
    });
    ASSERT_EQ(holder.ReadyReport(), ChildReport::Ready);
    if (GetParam() == 0) {
        const test::ChildResult end = holder.ReleaseAndWait();
        ASSERT_EQ(end.end, ChildEnd::Exited) << end.Describe();
        EXPECT_EQ(end.exitCode, 3);
    } else {
        ::kill(holder.Pid(), GetParam());
        const test::ChildResult end = holder.Wait();
        // The signal's own end, not an exit.
        ASSERT_EQ(end.end, ChildEnd::Signalled) << end.Describe();
        EXPECT_EQ(end.signal, GetParam());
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
