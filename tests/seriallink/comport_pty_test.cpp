// TComPort on real pseudo terminals: what arrives at the far end, exclusive use, failures,
// resources over many openings.
#include "seriallink/TComPort.h"
#include "support/ChildProcess.h"
#include "support/ProcessResources.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/TempLockDir.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <unistd.h>
#include <malloc.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <thread>

namespace lx40 {
namespace {

using test::PtyPair;

TEST(ComPortPty, BytesArriveInOrderAndThePortIsFreeAtOnceAfterClose) {
    PtyPair pty;
    ASSERT_GE(pty.master, 0);
    const std::string packet = "<1,0,0,1,2,3,4,5,6,7,8,9,0,1,2,3,4,5,6,7,8,9,0,>"; // 49 bytes
    TComPort port;
    port.Port = pty.slavePath;
    port.Baud = 2400;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_TRUE(port.SendString("<>"));
    EXPECT_TRUE(port.SendString(packet));
    port.Close();
    EXPECT_FALSE(port.Connected());
    // Reading starts only after Close, so bytes accepted earlier must survive it. Passing the
    // exact length lets ReadSome return with the last byte instead of sitting out its quiet time.
    EXPECT_EQ(pty.ReadSome(2 + packet.size()), "<>" + packet);

    // The first TComPort still exists at this point, so it is Close, and not the destructor, that
    // must have freed the device.
    TComPort again;
    again.Port = pty.slavePath;
    again.Open();
    EXPECT_TRUE(again.Connected()) << again.LastError().Describe();
}

TEST(ComPortPty, ALargeWriteWaitsForRoomInsteadOfDroppingBytes) {
    PtyPair pty;
    std::string big;
    // The 65536 letters repeat every 26, so a lost piece shifts all that follows. A loss of
    // exactly 26 letters would keep the pattern, but then the size differs.
    for (int i = 0; i < 64 * 1024; ++i)
        big += static_cast<char>('A' + i % 26);
    std::string got;
    // The far end has to be emptied while the port writes, or a write that waits for room would
    // never finish. The string belongs to this thread until the join, so it is looked at only
    // afterwards.
    std::thread reader([&] { got = pty.ReadSome(big.size(), 5000); });
    TComPort port;
    port.Port = pty.slavePath;
    port.Baud = 115200;
    port.Open();
    ASSERT_TRUE(port.Connected());
    EXPECT_TRUE(port.SendString(big)) << port.LastIoError().Describe();
    port.Close();
    reader.join();
    EXPECT_EQ(got.size(), big.size());
    // Compared as a bool so that a failure does not print both 64 KiB strings.
    EXPECT_TRUE(got == big);
}

TEST(ComPortPty, ReceivedBytesReachTheCallbackOnTheOwningThread) {
    PtyPair pty;
    TComPort port;
    port.Port = pty.slavePath;
    std::string got;
    const auto owner = std::this_thread::get_id();
    port.ReceiveCallBack = [&](const std::string& data) {
        EXPECT_EQ(std::this_thread::get_id(), owner);
        got += data;
    };
    port.Open();
    ASSERT_TRUE(port.Connected());
    // The port is left in its default mode, which delivers whole lines, so the CR LF is needed for
    // the callback to fire.
    ASSERT_EQ(::write(pty.master, "OK\r\n", 4), 4);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The callback comes out of Drain, so the owning thread has to pump. The deadline turns a lost
    // message into a failure instead of a hang.
    while (got.empty() && std::chrono::steady_clock::now() < end) {
        port.HandOverQueue().WaitFor(std::chrono::milliseconds(50));
        port.HandOverQueue().Drain();
    }
    EXPECT_EQ(got, "OK\r\n");
    port.Close();
}

// Another process holds the port, the way another program would.
enum class Holder { OurComponent, FlockOnly, ExclusiveFlagOnly };

class HeldPort : public ::testing::TestWithParam<Holder> {};

// The child takes the port in one of three ways, reports, and keeps it until released. Whatever
// the way, the parent must see one error, EBUSY, the device path and the child's process id. Once
// the child has gone, the same TComPort must open.
TEST_P(HeldPort, OpenFailsCleanlyWithBusy) {
    PtyPair pty;
    using test::ChildReport;
    test::HelperChild child([&](test::HelperChild& self) {
        if (GetParam() == Holder::OurComponent) {
            TComPort holder;
            holder.Port = pty.slavePath;
            holder.Open();
            self.Ready(holder.Connected() ? ChildReport::Ready : ChildReport::Failed);
            self.WaitForRelease();
            ::_exit(0); // ends with the port as it holds it, never closed
        }
        // O_NOCTTY keeps the pseudo terminal from becoming the child's controlling terminal.
        const int fd = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
        bool ok = fd >= 0;
        // A flock is advisory: the kernel still lets others open the node, so this holder is
        // noticed only by a port that asks for the lock itself.
        if (ok && GetParam() == Holder::FlockOnly)
            ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // TIOCEXCL is enforced by the kernel, which refuses further opens with EBUSY, except for a
        // privileged process. A test run as root therefore gets past that refusal.
        if (ok && GetParam() == Holder::ExclusiveFlagOnly)
            ok = ::ioctl(fd, TIOCEXCL) == 0;
        self.Ready(ok ? ChildReport::Ready : ChildReport::Failed);
        self.WaitForRelease();
        int exclusive = 0; // the failed Open must have left the holder's flag alone
        ::ioctl(fd, TIOCGEXCL, &exclusive);
        ::ioctl(fd, TIOCNXCL); // a tidy holder; a pseudo terminal would keep the flag
        return exclusive ? ChildReport::Kept : ChildReport::Failed;
    });
    // The port may be tried only after this report. Earlier, the child might not hold it yet and
    // the Open could succeed.
    ASSERT_EQ(child.ReadyReport(), ChildReport::Ready);

    TComPort port;
    int errors = 0;
    port.OnError = [&](TComPort&) { ++errors; };
    port.Port = pty.slavePath;
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(port.LastError().code, EBUSY);
    EXPECT_EQ(port.LastError().path, pty.slavePath);
    EXPECT_EQ(port.LastError().holderPid, child.Pid()) << port.LastError().Describe();

    const ChildReport flag = child.Release();
    // Only this holder sets the flag itself. The flock holder never did, and the component's child
    // exits without a last report, so their answers say nothing about it.
    if (GetParam() == Holder::ExclusiveFlagOnly) {
        EXPECT_EQ(flag, ChildReport::Kept);
    }
    port.Open(); // free again once the holder is gone
    EXPECT_TRUE(port.Connected()) << port.LastError().Describe();
}

INSTANTIATE_TEST_SUITE_P(Holders, HeldPort,
                         ::testing::Values(Holder::OurComponent, Holder::FlockOnly,
                                           Holder::ExclusiveFlagOnly));

// The names "missing" and "file" are keys that the test turns into paths in its scratch folder.
// Other names are used as the port name just as they stand.
struct FailRow {
    const char* name;
    int code;
};
class OpenFailure : public ::testing::TestWithParam<FailRow> {};

TEST_P(OpenFailure, KeepsTheReasonAndTheDevicePath) {
    const test::TempDir scratch;
    const std::string dir = scratch.path().string();
    const std::string file = scratch.file("plain-file");
    // The stream is a temporary, so the text is written and the file closed by the end of this
    // statement, before the port tries to open it.
    std::ofstream(file) << "keep";
    const std::string name = GetParam().name;
    TComPort port;
    port.Port = name == "missing" ? std::string(dir) + "/ttyUSB9" : name == "file" ? file : name;
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.LastError().code, GetParam().code) << port.LastError().Describe();
    // The reason: the system's text, or what is wrong with the port name.
    EXPECT_TRUE(!port.LastError().text.empty() ||
                port.LastError().nameFault != PortNameFault::None);
    // Only these two rows lie in the scratch folder, so only their messages can be checked for its
    // path.
    if (name == "missing" || name == "file") {
        EXPECT_NE(port.LastError().Describe().find(dir), std::string::npos);
    }
    std::ifstream in(file);
    std::string content;
    in >> content;
    EXPECT_EQ(content, "keep"); // a path that is no serial port is left alone
}

// A plain file and /dev/null both exist but are no terminals, hence ENOTTY. A missing path, an
// empty name and a COM number without a device all end in ENOENT.
INSTANTIATE_TEST_SUITE_P(Cases, OpenFailure,
                         ::testing::Values(FailRow{"missing", ENOENT}, FailRow{"file", ENOTTY},
                                           FailRow{"/dev/null", ENOTTY}, FailRow{"", ENOENT},
                                           FailRow{"COM999", ENOENT}));

TEST(ComPortPty, AnAliasFromTheEnvironmentNamesThePort) {
    PtyPair pty;
    const std::string alias = "COM7=" + pty.slavePath;
    setenv("LX40_PORTS", alias.c_str(), 1);
    TComPort port;
    port.Port = "COM7";
    port.Open();
    // Removed before the first check, since a failing ASSERT would leave the test and the alias
    // would stay set for the tests after it.
    unsetenv("LX40_PORTS");
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    // DevicePath gives the path the alias stands for, while Port keeps the name that was asked
    // for.
    EXPECT_EQ(port.DevicePath(), pty.slavePath);
    port.SendString("<,H,0,07,>");
    port.Close();
    EXPECT_EQ(pty.ReadSome(10), "<,H,0,07,>");
}

TEST(ComPortPty, AHangUpAfterTheLastWriteIsReportedAtClose) {
    PtyPair pty;
    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    ASSERT_TRUE(port.SendString("<><,<<>")); // every byte taken by the driver
    // The far end takes all 7 bytes before it goes away, so nothing is left unsent and the hang-up
    // itself is what Close has to report.
    EXPECT_EQ(pty.ReadSome(7), "<><,<<>");
    ::close(pty.master); // the far end goes away, as an unplugged adapter does
    // Marks the descriptor as gone. Otherwise the destructor would close the same number again,
    // which may belong to another open file by then.
    pty.master = -1;
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(port.CloseError().kind, CommErrorKind::HungUp) << port.CloseError().Describe();
    EXPECT_NE(port.CloseError().Describe().find("hung up"), std::string::npos);
    EXPECT_EQ(port.CloseError().path, pty.slavePath);
}

// A listener learns that its line hung up while the port is open: the hang-up is its I/O error,
// set before OnError fires.
TEST(ComPortPty, AHangUpWhileOpenIsKeptAsTheIoError) {
    PtyPair pty;
    TComPort port;
    port.Port = pty.slavePath;
    // The two bytes sent below hold no CR LF, so the mode that delivers whole lines would keep
    // them back.
    port.ReceiveMode = rmRAW;
    std::string received;
    port.ReceiveCallBack = [&](const std::string& data) { received += data; };
    CommErrorKind seenByOnError = CommErrorKind::None;
    // The error is read inside the handler, because a look after the loop could not tell whether
    // it was set before or after OnError fired.
    port.OnError = [&](TComPort& p) { seenByOnError = p.LastIoError().kind; };
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    ASSERT_EQ(::write(pty.master, "<>", 2), 2);
    // At most 200 waits of 50 ms, about 10 seconds. Receiving the bytes first proves the line
    // worked, so the later error comes from the hang-up.
    for (int i = 0; i < 200 && received.size() < 2; ++i) {
        port.HandOverQueue().WaitFor(std::chrono::milliseconds(50));
        port.HandOverQueue().Drain();
    }
    ASSERT_EQ(received, "<>");
    ::close(pty.master);
    pty.master = -1;
    for (int i = 0; i < 200 && port.LastIoError().kind != CommErrorKind::HungUp; ++i) {
        port.HandOverQueue().WaitFor(std::chrono::milliseconds(50));
        port.HandOverQueue().Drain();
    }
    EXPECT_EQ(port.LastIoError().kind, CommErrorKind::HungUp) << port.LastIoError().Describe();
    EXPECT_EQ(port.LastIoError().path, pty.slavePath);
    EXPECT_EQ(seenByOnError, CommErrorKind::HungUp);
    port.Close();
}

TEST(ComPortPty, ACleanCloseReportsNothingAndDtrOnAPseudoTerminalSaysItCannotMove) {
    PtyPair pty;
    TComPort port;
    port.Port = pty.slavePath;
    port.Open();
    ASSERT_TRUE(port.Connected()) << port.LastError().Describe();
    EXPECT_FALSE(port.SetDTR(true)); // a pseudo terminal has no modem lines
    EXPECT_EQ(port.LastIoError().kind, CommErrorKind::NoModemLines);
    EXPECT_NE(port.LastIoError().Describe().find("no modem lines"), std::string::npos);
    ASSERT_TRUE(port.SendString("<>"));
    port.Close();
    // The refused DTR change stays an I/O error of its own. It must neither stop the write that
    // follows nor turn up again as the result of Close.
    EXPECT_TRUE(port.CloseError().ok()) << port.CloseError().Describe();
    EXPECT_EQ(pty.ReadSome(2), "<>");
}

TEST(ComPortPty, ThousandOpeningsLeaveNoThreadOrDescriptorBehind) {
    PtyPair pty;
    // One opening before the counts are taken puts whatever is set up on first use into the
    // baseline. The object lives to the end of the test, so it weighs equally on both sides of
    // each comparison.
    TComPort warmup;
    warmup.Port = pty.slavePath;
    warmup.Open();
    warmup.Close();
    const int fds = test::OpenDescriptors();
    const int threads = test::Threads();
    const std::size_t heap = mallinfo2().uordblks; // 0 under AddressSanitizer, which checks leaks
    std::size_t sent = 0;
    for (int i = 0; i < 1000; ++i) {
        TComPort port;
        port.Port = pty.slavePath;
        port.Baud = 115200;
        port.Open();
        ASSERT_TRUE(port.Connected()) << i << ": " << port.LastError().Describe();
        ASSERT_TRUE(port.SendString("<>"));
        sent += 2;
        port.Close();
        // Every 100 openings the far end is emptied of 200 bytes, so the terminal's buffer cannot
        // fill up and stall a write. It also shows that no byte was lost over those closings.
        if (i % 100 == 99) {
            EXPECT_EQ(pty.ReadSome(sent).size(), sent);
            sent = 0;
        }
    }
    // By now each port of the loop is closed and destroyed, so a single descriptor or thread left
    // over from any of them makes the counts differ.
    EXPECT_EQ(test::OpenDescriptors(), fds);
    EXPECT_EQ(test::Threads(), threads);
    if (heap != 0) {
        EXPECT_LT(mallinfo2().uordblks, heap + 64 * 1024); // a leak of 64 bytes a cycle shows
    }
}

} // namespace
} // namespace lx40
