// lx40 ports / upload / test / time, run as a program: port lists of fixture trees, the bytes
// at the far end of a pseudo terminal named by an LX40_PORTS alias, and ports that will not open.
#include "RunLx40.h"
#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"
#include "support/CleanEnvironment.h"
#include "support/PtyPair.h"
#include "support/TempLockDir.h"

#include <gtest/gtest.h>
#include <csignal>
#include <fcntl.h>
#include <regex>
#include <unistd.h>

namespace lx40 {
namespace {

using test::ProgramRun;
using test::PtyPair;
using test::TempDir;

const std::string kMachine1 = test::fixture("tty/machine1");
const std::string kOldKernel = test::fixture("tty/oldkernel");

// This test program's lock folder, for the programs it starts.
std::string OurLockDir() {
    return "LX40_LOCK_DIR=" + test::LockDir();
}

// Runs lx40 with these variables added to a clean copy of the environment (no alias file, our
// lock folder).
ProgramRun lx40(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    TempDir io;
    test::CleanEnvironment clean(io, {OurLockDir()}, env);
    return test::runLx40In(io, args, clean.envp());
}

TEST(Lx40Ports, ListsAFixtureMachineInBothForms) {
    const ProgramRun plain = lx40({"ports"}, {"LX40_SYSROOT=" + kMachine1});
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(plain.out, "COM1\nCOM33\nCOM34\nCOM65\n");
    const ProgramRun named = lx40({"ports", "--names"}, {"LX40_SYSROOT=" + kMachine1});
    EXPECT_EQ(named.out,
              "COM1 - 16550A UART on 00:05, driver serial (/dev/ttyS0)\n"
              "COM33 - Future Technology Devices International, Ltd FT232 Serial (UART) IC "
              "(/dev/ttyUSB0)\n"
              "COM34 - QinHeng Electronics CH340 serial converter (/dev/ttyUSB1)\n"
              "COM65 - Arduino SA Uno R3 (CDC ACM) (/dev/ttyACM0)\n");
    EXPECT_EQ(named.err, "");
}

TEST(Lx40Ports, AliasesComeFirstAndBadOnesAreNamed) {
    const ProgramRun r = lx40({"ports", "--names"}, {"LX40_SYSROOT=" + kMachine1,
                                                     "LX40_PORTS=COM2=/dev/pts/5;COM9=relative"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("COM2 - alias from LX40_PORTS (/dev/pts/5)\n"), std::string::npos);
    EXPECT_EQ(r.err, "lx40: alias skipped: LX40_PORTS: not an absolute device path: "
                     "COM9=relative\n");
}

TEST(Lx40Ports, DetailsTellWhoHoldsAPort) {
    const ProgramRun r = lx40({"ports", "--details"}, {"LX40_SYSROOT=" + kOldKernel});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("COM65\n  name      2-2:1.0, driver cdc_acm\n"), std::string::npos);
    EXPECT_NE(r.out.find("  access    may not open: in use by ModemManager (pid 4242)"),
              std::string::npos);
    EXPECT_NE(r.out.find("  i/o       0x2F8-0x2FF\n  irq       3\n"), std::string::npos);
}

TEST(Lx40Ports, AnEmptyRootListsNothing) {
    TempDir empty;
    const ProgramRun r = lx40({"ports"}, {"LX40_SYSROOT=" + empty.file("")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("no serial port found"), std::string::npos);
}

struct WireRow {
    std::vector<std::string> args; // "PORT" stands for the alias, "FILE" for a settings file
    std::string bytes;
    std::string report;
};
class Lx40OnTheWire : public ::testing::TestWithParam<WireRow> {};

TEST_P(Lx40OnTheWire, SendsExactlyThesePacketsThroughAnAlias) {
    PtyPair pty;
    TempDir dir;
    const std::string file = dir.file("set.lx4");
    test::writeAll(file, "[LX4]\r\nbd=3\r\nht=HIBA\r\nve=1\r\n");
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
        if (a == "PORT")
            a = "COM42";
        if (a == "FILE")
            a = file;
    }
    const ProgramRun r = lx40(args, {"LX40_PORTS=COM42=" + pty.slavePath});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string expected = GetParam().bytes;
    EXPECT_EQ(pty.ReadSome(expected.size()), expected);
    EXPECT_EQ(r.out, "sent " + std::to_string(expected.size()) + " bytes to COM42 (" +
                         pty.slavePath + ") at " + GetParam().report + " baud\n");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Lx40OnTheWire,
    ::testing::Values(WireRow{{"test", "--port", "PORT"}, "<><,<<>", "9600"},
                      WireRow{{"test", "--port=COM42", "--old"}, "<><,<<>", "2400"},
                      WireRow{{"time", "0:07", "--port", "PORT"}, "<,H,0,07,>", "2400"},
                      WireRow{{"time", "--port", "PORT", "23:59"}, "<,H,23,59,>", "2400"},
                      WireRow{{"upload", "FILE", "--port", "PORT"},
                              "<><,2400,3,13,13,0,0,0,0,0,114,HIBA,1,0,0,>",
                              "9600"},
                      WireRow{{"upload", "FILE", "--port", "PORT", "--old"},
                              "<><,2400,3,13,13,0,0,0,0,0,114,HIBA,1,0,0,>",
                              "2400"}));

TEST(Lx40Time, SendsTheCurrentTimeWithoutAnArgument) {
    PtyPair pty;
    const ProgramRun r = lx40({"time", "--port", pty.slavePath});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string got = pty.ReadSome(11);
    EXPECT_TRUE(std::regex_match(got, std::regex("<,H,(1?[0-9]|2[0-3]),[0-5][0-9],>"))) << got;
}

TEST(Lx40Upload, TheCommaRefusalSendsNothing) {
    PtyPair pty;
    TempDir dir;
    const std::string file = dir.file("comma.lx4");
    test::writeAll(file, "[LX4]\r\ntm=44\r\n");
    const ProgramRun r = lx40({"upload", file, "--port", pty.slavePath});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lx40: " + file +
                         ": a comma cannot be the terminating (tm) or the mandatory (kr) "
                         "character: it would split the packet; the display takes no such "
                         "packet, nothing was sent\n");
    EXPECT_EQ(pty.ReadSome(1, 100), "");
}

// A value a settings file holds outside its list reads as no selection, which the display takes
// in no packet: packet and upload name the key and exit 2, and nothing reaches the line.
struct OutsideListRow {
    const char* name;
    const char* content;
    const char* says;
};
class Lx40OutsideList : public ::testing::TestWithParam<OutsideListRow> {};

TEST_P(Lx40OutsideList, IsRefusedNamingTheKeyAndNothingIsSent) {
    PtyPair pty;
    TempDir dir;
    const std::string file = dir.file("range.lx4");
    test::writeAll(file, std::string("[LX4]\r\n") + GetParam().content + "\r\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"packet", file},
          std::vector<std::string>{"upload", file, "--port", pty.slavePath}}) {
        const ProgramRun r = lx40(args);
        EXPECT_EQ(r.status, 2) << args[0] << ": " << r.err;
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err.rfind("lx40: " + file + ": " + GetParam().says, 0), 0u) << r.err;
        EXPECT_EQ(pty.ReadSome(1, 100), "") << args[0];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Lx40OutsideList,
    ::testing::Values(OutsideListRow{"Baud", "bd=99", "bd selects no item of its list (0..10)"},
                      OutsideListRow{"Frame", "pr=24", "pr selects no item of its list (0..23)"},
                      OutsideListRow{"Terminator", "tm=-1", "tm selects no item"},
                      OutsideListRow{"Mandatory", "kr=127", "kr selects no item"},
                      OutsideListRow{"Brightness", "fe=7", "fe selects no item"},
                      OutsideListRow{"CutFront", "le=21", "le selects no item"},
                      OutsideListRow{"CutBack", "lh=-3", "lh selects no item"},
                      OutsideListRow{"DecimalPoint", "tp=5", "tp selects no item"},
                      OutsideListRow{"Font", "bt=3", "bt selects no item"},
                      OutsideListRow{"ErrorCharacter", "hk=200", "hk selects no item"},
                      // a radio group: below -1 is no selection (above its last, the last)
                      OutsideListRow{"Clock", "or=-2", "ora selects no item of its list (0..3)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A typo in the file name must not upload the defaults over the display's settings.
TEST(Lx40Upload, AFileWithoutSettingsSendsNothing) {
    PtyPair pty;
    TempDir dir;
    test::writeAll(dir.file("tool.ini"), "[FormPos]\r\nLeft=1\r\n");
    for (const std::string& file : {dir.file("typo.lx4"), dir.file("tool.ini")}) {
        const ProgramRun r = lx40({"upload", file, "--port", pty.slavePath});
        EXPECT_EQ(r.status, 1) << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(pty.ReadSome(1, 100), "") << file;
    }
}

class Lx40PortFailure : public ::testing::TestWithParam<std::vector<std::string>> {};

// In English, whichever program's words the window uses.
TEST_P(Lx40PortFailure, SaysNothingWasSentAndTheSystemsReason) {
    TempDir dir;
    const std::string missing = dir.file("ttyUSB7");
    PtyPair pty;
    TComPort holder; // this process holds the pseudo terminal
    holder.Port = pty.slavePath;
    holder.Open();
    ASSERT_TRUE(holder.Connected());
    for (const std::string& port : {missing, pty.slavePath}) {
        std::vector<std::string> args = GetParam(); // "PORT": the port under test
        for (std::string& a : args)
            if (a == "PORT")
                a = port;
        const ProgramRun r = lx40(args);
        EXPECT_EQ(r.status, 1);
        const std::string reason =
            port == missing ? "No such file or directory" : "Device or resource busy";
        EXPECT_EQ(r.err.rfind(
                      "lx40: the port did not open, nothing was sent: " + port + ": " + reason, 0),
                  0u)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Lx40PortFailure,
                         ::testing::Values(std::vector<std::string>{"test", "--port", "PORT"},
                                           std::vector<std::string>{"time", "12:00", "--port",
                                                                    "PORT"}));

struct UsageRow {
    std::vector<std::string> args;
    std::string message;
};
class Lx40SerialUsage : public ::testing::TestWithParam<UsageRow> {};

TEST_P(Lx40SerialUsage, WrongCommandLinesExitWith2) {
    const ProgramRun r = lx40(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("lx40: " + GetParam().message + "\n", 0), 0u) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lx40SerialUsage,
    ::testing::Values(
        UsageRow{{"test"}, "--port is missing"},
        UsageRow{{"test", "--port"}, "--port needs a port (COMn or a device path)"},
        UsageRow{{"time", "24:00", "--port", "COM1"}, "\"24:00\" is no time of day (H:MM)"},
        UsageRow{{"time", "7:5", "--port", "COM1"}, "\"7:5\" is no time of day (H:MM)"},
        UsageRow{{"upload", "--port", "COM1"}, "give one settings file"},
        UsageRow{{"upload", "a.lx4", "--port", "COM1", "--old", "--new"},
                 "--old and --new exclude each other"},
        UsageRow{{"ports", "--fast"}, "unknown option \"--fast\""},
        // counts in decimal digits only
        UsageRow{{"analyse", "--port", "COM200", "--seconds", "+5"},
                 "--seconds needs a number of seconds, 1 to 3600"},
        UsageRow{{"analyse", "--port", "COM200", "--seconds", " 5"},
                 "--seconds needs a number of seconds, 1 to 3600"},
        UsageRow{{"analyse", "--port=COM200", "--seconds=0x10"},
                 "--seconds needs a number of seconds, 1 to 3600"},
        UsageRow{{"analyse", "--port=COM200", "--json=yes"}, "--json takes no value"},
        UsageRow{{"scale", "--port=COM200", "--baud", "+9600"},
                 "--baud needs a baud rate from 50 to 4000000"}));

// "--port=P" is taken wherever "--port P" is: each command gets as far as opening COM200, which
// has no device here.
TEST(Lx40PortOption, IsTakenWithAnEqualsSignByEveryCommand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"test", "--port=COM200"},
          std::vector<std::string>{"monitor", "--port=COM200"},
          std::vector<std::string>{"scale", "--port=COM200"},
          std::vector<std::string>{"analyse", "--port=COM200", "--seconds=1"}}) {
        const ProgramRun r = lx40(args);
        EXPECT_EQ(r.status, 1) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("COM200"), std::string::npos) << args[0] << ": " << r.err;
        EXPECT_EQ(r.err.find("Usage:"), std::string::npos) << args[0] << ": " << r.err;
    }
}

TEST(Lx40Aliases, AMalformedAliasMakesItsPortNameAnError) {
    // COM200 has no built-in device, so even a wrong mend could not reach a real port here.
    const ProgramRun r = lx40({"test", "--port", "COM200"}, {"LX40_PORTS=COM200=relative/x"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "lx40: the port did not open, nothing was sent: COM200: malformed alias, "
                     "nothing opened: LX40_PORTS: not an absolute "
                     "device path: COM200=relative/x\n");
    EXPECT_EQ(r.out, "");
    // Whatever its form, and in any case.
    for (const std::string aliases : {"COM200", "com200=relative/x", "=/dev/pts/0"}) {
        const ProgramRun typo = lx40({"test", "--port", "com200"}, {"LX40_PORTS=" + aliases});
        EXPECT_EQ(typo.status, 1) << aliases;
        EXPECT_NE(typo.err.find("malformed alias, nothing opened: LX40_PORTS: "), std::string::npos)
            << typo.err;
    }
}

TEST(Lx40Ports, TheDetailsOfAnAliasDescribeItsOwnTarget) {
    PtyPair pty;
    const ProgramRun r = lx40({"ports", "--details"},
                              {"LX40_SYSROOT=" + kOldKernel, "LX40_PORTS=COM1=" + pty.slavePath});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, r.out.find("COM33\n")),
              "COM1\n  name      alias from LX40_PORTS\n  device    " + pty.slavePath +
                  "\n  source    alias\n  access    may open\n");
}

TEST(Lx40DtrPulse, ADeviceWithoutModemLinesIsNamedAndTheCommandFails) {
    PtyPair pty;
    const ProgramRun r = lx40({"test", "--port", pty.slavePath, "--dtr-pulse"});
    EXPECT_EQ(pty.ReadSome(7), "<><,<<>"); // the packets still go out
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "sent 7 bytes to " + pty.slavePath + " at 9600 baud\n");
    EXPECT_EQ(r.err, "lx40: DTR could not be moved, so no restart pulse reached the display: " +
                         pty.slavePath +
                         ": Inappropriate ioctl for device (the device has no modem lines)\n");
}

// A pseudo terminal whose far end reads nothing and whose buffers are full: a writer waits for
// room, so lx40 stays inside its burst with the port open until something happens.
struct FullPty {
    PtyPair pty;
    int slave = -1; // the far end's own slave descriptor (it fills the buffers through it)
    FullPty() {
        slave = ::open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const std::string block(4096, 'F');
        while (slave >= 0 && ::write(slave, block.data(), block.size()) > 0) {
        }
    }
    ~FullPty() {
        if (slave >= 0)
            ::close(slave);
    }
    std::string LockPath() const {
        return test::LockDir() + "/LCK.." + pty.slavePath.substr(5).replace(3, 1, "_");
    }
    // Waits until lx40 has the port open (its lock file is there), at most 10 s.
    bool WaitForLock() const {
        for (int i = 0; i < 2000; ++i) {
            if (::access(LockPath().c_str(), F_OK) == 0)
                return true;
            ::usleep(5000);
        }
        return false;
    }
};

// `lx40 test` on a full line, caught during its burst: the port is open (its lock file is there)
// and the bytes wait for room.
class Lx40Burst : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(line.slave, 0);
        lx40 = test::startLx40In(io, {"test", "--port", line.pty.slavePath}, clean.envp());
        ASSERT_TRUE(lx40.Started());
        ASSERT_TRUE(line.WaitForLock());
    }

    FullPty line;
    TempDir io;
    test::CleanEnvironment clean{io, {OurLockDir()}};
    test::ChildProcess lx40;
};

class Lx40Signal : public Lx40Burst, public ::testing::WithParamInterface<int> {};

TEST_P(Lx40Signal, DuringABurstLeavesThePortFree) {
    lx40.Signal(GetParam());
    const ProgramRun r = test::finishLx40In(io, lx40);
    EXPECT_EQ(r.status, 128 + GetParam()); // ended by the signal, as a program should be
    EXPECT_EQ(r.out, "");
    EXPECT_NE(::access(line.LockPath().c_str(), F_OK), 0) << "lock file left behind";
    TComPort port;
    port.Port = line.pty.slavePath;
    port.Open();
    EXPECT_TRUE(port.Connected()) << port.LastError().Describe();
}

INSTANTIATE_TEST_SUITE_P(Signals, Lx40Signal, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

using Lx40HangUp = Lx40Burst;

TEST_F(Lx40HangUp, ALineThatHangsUpDuringTheBurstIsNeverCalledSent) {
    ::close(line.pty.master); // the adapter is pulled
    line.pty.master = -1;
    ::close(line.slave);
    line.slave = -1;
    const ProgramRun r = test::finishLx40In(io, lx40);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("(the line hung up: adapter unplugged or far end closed)"),
              std::string::npos)
        << r.err;
}

} // namespace
} // namespace lx40
