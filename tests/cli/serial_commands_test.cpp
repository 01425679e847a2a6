// lx40 ports / upload / test / time, run as a program: port lists of fixture trees, the bytes
// at the far end of a pseudo terminal named by an LX40_PORTS alias, and ports that will not open.
#include "../seriallink/PtyPair.h"
#include "RunLx40.h"
#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"
#include "settings/TempDir.h"

#include <gtest/gtest.h>
#include <regex>

extern char** environ;

namespace lx40 {
namespace {

using test::ProgramRun;
using test::PtyPair;
using test::TempDir;

const std::string kMachine1 = std::string(LX40_FIXTURES_DIR) + "/tty/machine1";
const std::string kOldKernel = std::string(LX40_FIXTURES_DIR) + "/tty/oldkernel";

// Runs lx40 with these variables added to a clean copy of the environment (no alias file).
ProgramRun lx40(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    TempDir io;
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("LX40_", 0) != 0 && v.rfind("HOME=", 0) != 0 &&
            v.rfind("XDG_CONFIG_HOME=", 0) != 0)
            vars.push_back(v);
    }
    vars.push_back("HOME=" + io.file("home"));
    vars.insert(vars.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& v : vars)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    return test::runLx40In(io, args, envp.data());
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
    EXPECT_EQ(r.err, std::string(kCommaRefusalMessage) + "\n");
    EXPECT_EQ(pty.ReadSome(1, 100), "");
}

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

struct FailRow {
    std::vector<std::string> args; // "PORT": the port under test
    std::string message;
};
class Lx40PortFailure : public ::testing::TestWithParam<FailRow> {};

TEST_P(Lx40PortFailure, PrintsTheMessageAndTheSystemsReason) {
    TempDir dir;
    const std::string missing = dir.file("ttyUSB7");
    PtyPair pty;
    TComPort holder; // this process holds the pseudo terminal
    holder.Port = pty.slavePath;
    holder.Open();
    ASSERT_TRUE(holder.Connected());
    for (const std::string& port : {missing, pty.slavePath}) {
        std::vector<std::string> args = GetParam().args;
        for (std::string& a : args)
            if (a == "PORT")
                a = port;
        const ProgramRun r = lx40(args);
        EXPECT_EQ(r.status, 1);
        const std::string reason =
            port == missing ? "No such file or directory" : "Device or resource busy";
        EXPECT_EQ(r.err.rfind(GetParam().message + "\nlx40: " + port + ": " + reason, 0), 0u)
            << r.err;
        EXPECT_EQ(r.out, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, Lx40PortFailure,
                         ::testing::Values(FailRow{{"test", "--port", "PORT"},
                                                   "A soros port nem nyitaható meg !"},
                                           FailRow{{"time", "12:00", "--port", "PORT"},
                                                   "A port megnyitása nem sikerült."}));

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
        UsageRow{{"ports", "--fast"}, "unknown option \"--fast\""}));

} // namespace
} // namespace lx40
