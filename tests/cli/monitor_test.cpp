// lx40 monitor and lx40 preview run as programs: uploads of lx40 land on the monitor's pseudo
// terminal and come out decoded with the file's values; preview shows records as the display.
#include "MonitorProcess.h"
#include "RunLx40.h"
#include "settings/SettingsFile.h"
#include "settings/ValueLists.h"
#include "support/CleanEnvironment.h"
#include "support/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {
namespace {

using test::jsonField;
using test::MonitorProcess;
using test::ProgramRun;
using test::TempDir;

const std::string kLx4 = test::fixture("lx4/");

using Environment = test::FixtureEnvironment;

struct UploadCase {
    const char* name;
    const char* file;
    std::vector<std::string> uploadFlags;
    std::vector<std::string> monitorFlags;
    const char* lineBaud; // what the upload set on the line
    bool taken = true;    // false: sent at a rate the display does not read
};

class MonitorUpload : public testing::TestWithParam<UploadCase> {};

TEST_P(MonitorUpload, DecodedFieldsEqualTheFile) {
    const UploadCase& c = GetParam();
    TempDir dir;
    Environment monitorEnv(dir);
    std::vector<std::string> margs{"--pty", "--json"};
    margs.insert(margs.end(), c.monitorFlags.begin(), c.monitorFlags.end());
    MonitorProcess monitor(LX40_CLI_PATH, margs, monitorEnv.envp());
    ASSERT_TRUE(monitor.Running());
    const std::string first = monitor.ReadLine();
    const std::string pty = jsonField(first, "port");
    ASSERT_EQ(pty.rfind("/dev/pts/", 0), 0u) << first;
    // Every port the fixture PC lists leads to the monitor too, not only COM200.
    std::string aliases;
    for (const char* com : {"COM1", "COM33", "COM65", "COM200"})
        aliases += (aliases.empty() ? "" : ";") + std::string(com) + "=" + pty;
    EXPECT_EQ(jsonField(first, "env"), "LX40_PORTS=" + aliases);

    Environment uploadEnv(dir, {"LX40_PORTS=COM200=" + pty});
    std::vector<std::string> uargs{"upload", kLx4 + c.file, "--port", "COM200"};
    uargs.insert(uargs.end(), c.uploadFlags.begin(), c.uploadFlags.end());
    const ProgramRun up = test::runLx40In(dir, uargs, uploadEnv.envp());
    ASSERT_EQ(up.status, 0) << up.err;

    const std::string empty = monitor.ReadLine();
    EXPECT_EQ(jsonField(empty, "kind"), "empty") << empty;
    const std::string line = monitor.ReadLine();
    ASSERT_EQ(jsonField(line, "kind"), "settings") << line;
    EXPECT_EQ(jsonField(line, "in_window"), "true");
    EXPECT_EQ(jsonField(line, "taken"), c.taken ? "true" : "false");
    EXPECT_EQ(jsonField(line, "reason"), c.taken ? ""
                                                 : std::string("sent at ") + c.lineBaud +
                                                       " baud; this display listens at 9600");

    const DisplaySettings s = loadfile(kLx4 + c.file, std::nullopt);
    EXPECT_EQ(jsonField(line, "bd"), baudRates().at(static_cast<std::size_t>(s.bd)));
    const std::pair<const char*, int> numbers[] = {
        {"pr", s.pr}, {"tm", s.tm},         {"kr", s.kr},   {"fe", s.fe},
        {"le", s.le}, {"lh", s.lh},         {"tp", s.tp},   {"bt", s.bt},
        {"hk", s.hk}, {"au", s.au ? 1 : 0}, {"ora", s.ora}, {"nm", s.nm ? 1 : 0}};
    for (const auto& [key, value] : numbers)
        EXPECT_EQ(jsonField(line, key), std::to_string(value)) << key;
    EXPECT_EQ(jsonField(line, "ht"), s.ht);
    EXPECT_EQ(jsonField(line, "line_baud"), c.lineBaud);
    EXPECT_EQ(monitor.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MonitorUpload,
    testing::Values(UploadCase{"defaults_new_display", "defaults.lx4", {}, {}, "9600"},
                    UploadCase{"example_old_display", "example.lx4", {}, {"--old"}, "2400"},
                    UploadCase{"example_sent_to_new", "example.lx4", {"--new"}, {}, "9600"},
                    UploadCase{
                        "old_rate_to_new_display", "example.lx4", {"--old"}, {}, "2400", false}),
    [](const testing::TestParamInfo<UploadCase>& i) { return std::string(i.param.name); });

TEST(Monitor, TestClockAndMalformedBytesAreReportedAndRestartIsAnnounced) {
    TempDir dir;
    Environment env(dir);
    MonitorProcess monitor(LX40_CLI_PATH, {"--pty", "--json"}, env.envp());
    const std::string pty = jsonField(monitor.ReadLine(), "port");
    ASSERT_FALSE(pty.empty());
    Environment toolEnv(dir, {"LX40_PORTS=COM200=" + pty});
    ASSERT_EQ(test::runLx40In(dir, {"test", "--port", "COM200"}, toolEnv.envp()).status, 0);
    EXPECT_EQ(jsonField(monitor.ReadLine(), "kind"), "empty");
    EXPECT_EQ(jsonField(monitor.ReadLine(), "kind"), "test");
    ASSERT_EQ(test::runLx40In(dir, {"time", "23:59", "--port", "COM200"}, toolEnv.envp()).status,
              0);
    const std::string clock = monitor.ReadLine();
    EXPECT_EQ(jsonField(clock, "kind"), "clock") << clock;
    EXPECT_EQ(jsonField(clock, "hour"), "23");
    EXPECT_EQ(jsonField(clock, "minute"), "59");

    monitor.Signal(SIGUSR1);
    EXPECT_EQ(jsonField(monitor.ReadLine(), "event"), "restart");

    // Bytes another program writes: the monitor finishes them once the line is quiet.
    {
        const int fd = ::open(pty.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::string junk = "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,>";
        ASSERT_EQ(::write(fd, junk.data(), junk.size()), static_cast<ssize_t>(junk.size()));
        ::close(fd);
    }
    const std::string bad = monitor.ReadLine();
    EXPECT_EQ(jsonField(bad, "kind"), "malformed") << bad;
    EXPECT_EQ(jsonField(bad, "reason"), "settings packet with 13 fields, 14 expected");
    EXPECT_EQ(jsonField(bad, "raw"), "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,>");
    EXPECT_EQ(monitor.Stop(), 0);
}

TEST(Monitor, ListensOnAPortGivenByName) {
    // The far end of a pseudo terminal stands in for another PC on a real line.
    test::PtyPair line;
    ASSERT_GE(line.master, 0);
    TempDir dir;
    Environment env(dir, {"LX40_PORTS=COM9=" + line.slavePath});
    MonitorProcess monitor(LX40_CLI_PATH, {"--port", "COM9", "--json", "--old"}, env.envp());
    const std::string first = monitor.ReadLine();
    EXPECT_EQ(jsonField(first, "port"), line.slavePath) << first;
    EXPECT_EQ(jsonField(first, "baud"), "2400");
    const std::string bytes = "<><,H,0,07,>";
    ASSERT_EQ(::write(line.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    EXPECT_EQ(jsonField(monitor.ReadLine(), "kind"), "empty");
    const std::string clock = monitor.ReadLine();
    EXPECT_EQ(jsonField(clock, "kind"), "clock") << clock;
    EXPECT_EQ(jsonField(clock, "minute"), "7");
    EXPECT_EQ(jsonField(clock, "line_baud"), ""); // read back on its own terminal only
    EXPECT_EQ(monitor.Stop(), 0);
}

// Without --json a settings packet is listed field by field in English words.
TEST(Monitor, ListsASettingsPacketInEnglish) {
    test::PtyPair line;
    ASSERT_GE(line.master, 0);
    TempDir dir;
    Environment env(dir, {"LX40_PORTS=COM9=" + line.slavePath});
    MonitorProcess monitor(LX40_CLI_PATH, {"--port", "COM9"}, env.envp());
    EXPECT_EQ(monitor.ReadLine(), "Port: " + line.slavePath); // listening from here on
    // Defaults but the error text, the clock mode and the switch-off.
    const std::string bytes = "<,9600,3,13,0,3,0,0,0,0,63,HIBA,1,3,0,>";
    ASSERT_EQ(::write(line.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    std::vector<std::string> fields;
    for (int i = 0; i < 40 && fields.size() < 14; ++i) {
        const std::string got = monitor.ReadLine();
        if (got.empty())
            break;
        if (got.rfind("    ", 0) == 0)
            fields.push_back(got.substr(4));
    }
    EXPECT_EQ(fields,
              (std::vector<std::string>{
                  "Baud rate: 9600", "Format: 8N1", "Terminating character: #13 (CR)",
                  "Mandatory character: #0 (NUL)", "Brightness: 25%",
                  "Cut (from the front): 0 (no cutting)", "Cut (from the back): 0 (no cutting)",
                  "Decimal point: 0 - None", "Font: Wide (5 characters)", "Error character: ?",
                  "Text to show: HIBA", "Automatic switch-off: yes",
                  "Clock display: Show it at weight 0 and while switched off",
                  "Suppress leading zeros: no"}));
    EXPECT_EQ(monitor.Stop(), 0);
}

// The port's lock file of a monitor listening on `line` with LX40_LOCK_DIR=`lockDir`.
std::string lockFileOf(const std::string& lockDir, const test::PtyPair& line) {
    return lockDir + "/LCK.." + line.slavePath.substr(5).replace(3, 1, "_");
}

bool exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// Waits, bounded, until `path` exists.
bool appears(const std::string& path) {
    for (int i = 0; i < 200 && !exists(path); ++i)
        ::usleep(50 * 1000);
    return exists(path);
}

// A monitor on `line --port` (ARGS after the port) with its own lock folder, its output a pipe
// the test may leave unread, its errors in a file.
struct MonitorOnPort {
    TempDir dir;
    std::string lockDir = dir.file("lock");
    Environment env{dir, {"LX40_LOCK_DIR=" + lockDir}};
    test::ChildProcess monitor;

    MonitorOnPort(const test::PtyPair& line, const std::vector<std::string>& args) {
        EXPECT_EQ(::mkdir(lockDir.c_str(), 0755), 0);
        test::ChildStreams streams;
        streams.outputToPipe = true;
        streams.errors = dir.file("err");
        std::vector<std::string> all{"monitor", "--port", line.slavePath};
        all.insert(all.end(), args.begin(), args.end());
        monitor = test::ChildProcess::Spawn(LX40_CLI_PATH, all, env.envp(), streams);
    }
    std::string errors() const { return test::readAll(dir.file("err")); }
};

// The far end of the line goes (an adapter pulled, the other PC gone): the monitor says so and
// ends with 1, giving the port and its lock file back.
TEST(Monitor, EndsWhenItsLineHangsUpAndReleasesThePort) {
    test::PtyPair line;
    ASSERT_GE(line.master, 0);
    MonitorOnPort run(line, {});
    const std::string& lockDir = run.lockDir;
    test::ChildProcess& monitor = run.monitor;
    ASSERT_EQ(monitor.ReadLine(), "Port: " + line.slavePath);
    ASSERT_TRUE(exists(lockFileOf(lockDir, line)));
    ::close(line.master);
    line.master = -1;
    const test::ChildResult end = monitor.WaitFor(20000);
    EXPECT_TRUE(end.ExitedWith(1)) << end.Describe();
    EXPECT_NE(run.errors().find("the line hung up"), std::string::npos)
        << run.errors();
    EXPECT_FALSE(exists(lockFileOf(lockDir, line)));
}

// Nobody reads the monitor's output while packets keep coming, so its output pipe is full and
// its writer blocked: SIGTERM still ends it, and the port and its lock file are given back.
TEST(Monitor, SigtermEndsItWhileItsOutputIsAFullPipeNobodyReads) {
    test::PtyPair line;
    ASSERT_GE(line.master, 0);
    MonitorOnPort run(line, {"--json"}); // its output never read
    const std::string& lockDir = run.lockDir;
    test::ChildProcess& monitor = run.monitor;
    ASSERT_TRUE(appears(lockFileOf(lockDir, line)));
    // 128k empty packets: reports of about 100 bytes each, ten times what the pipe and the
    // monitor's own queue (1 MiB) hold. The monitor reads the line whatever its output does, so
    // all of it goes in; it has stopped taking the line when nothing goes in for a long while.
    std::string packets;
    for (int i = 0; i < 1000; ++i)
        packets += "<>";
    std::size_t sent = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (sent < (256u << 10) &&
           std::chrono::steady_clock::now() - lastProgress < std::chrono::seconds(20)) {
        pollfd p{line.master, POLLOUT, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = ::write(line.master, packets.data(), packets.size());
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            lastProgress = std::chrono::steady_clock::now();
        }
    }
    ASSERT_GE(sent, 256u << 10) << "the monitor stopped taking the line";
    monitor.Signal(SIGTERM);
    const test::ChildResult end = monitor.WaitFor(20000);
    EXPECT_FALSE(end.end == test::ChildEnd::TimedOut) << "SIGTERM did not end it";
    EXPECT_TRUE(end.ExitedWith(0)) << end.Describe();
    EXPECT_FALSE(exists(lockFileOf(lockDir, line)));
    EXPECT_NE(run.errors().find("not written: nobody read the output"),
              std::string::npos)
        << run.errors();
}

TEST(Monitor, RefusesAWrongCommandLineAndAPortThatDoesNotOpen) {
    TempDir dir;
    Environment env(dir, {"LX40_PORTS=COM9=" + dir.file("missing-tty")});
    const ProgramRun both =
        test::runLx40In(dir, {"monitor", "--pty", "--port", "COM9"}, env.envp());
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("either --pty or --port"), std::string::npos);
    const ProgramRun missing = test::runLx40In(dir, {"monitor", "--port", "COM9"}, env.envp());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("missing-tty"), std::string::npos) << missing.err;
    const ProgramRun help = test::runLx40In(dir, {"monitor", "--help"}, env.envp());
    EXPECT_NE(help.out.find("6 seconds after"), std::string::npos);
    EXPECT_NE(help.out.find("SIGUSR1"), std::string::npos);
}

// Writes `bytes` to the monitor's pseudo terminal as another program would.
void writeToLine(const std::string& pty, const std::string& bytes) {
    const int fd = ::open(pty.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

// What a peer sends never reaches the terminal raw: escape sequences and C1 controls are written
// out in the text form and in JSON.
TEST(Monitor, EscapesWhatThePeerSendsInTextAndJson) {
    TempDir dir;
    Environment env(dir);
    {
        MonitorProcess monitor(LX40_CLI_PATH, {"--pty"}, env.envp());
        const std::string port = monitor.ReadLine();
        ASSERT_EQ(port.rfind("Port: ", 0), 0u) << port;
        monitor.ReadLine(); // LX40_PORTS=...
        monitor.ReadLine(); // Listening at ...
        writeToLine(port.substr(6), "<,\x1B]0;PWN\x07,>\x81");
        std::string all;
        for (std::string line = monitor.ReadLine(2000); !line.empty();
             line = monitor.ReadLine(1000))
            all += line + "\n";
        EXPECT_NE(all.find("<,\\x1B]0;PWN\\x07,>"), std::string::npos) << all;
        for (char c : all)
            EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c) << all;
        EXPECT_NE(all.find("\\u0081"), std::string::npos) << all; // 0x81: U+0081, a C1 control
        EXPECT_EQ(all.find("\xC2\x81"), std::string::npos) << all;
    }
    MonitorProcess monitor(LX40_CLI_PATH, {"--pty", "--json"}, env.envp());
    const std::string pty = jsonField(monitor.ReadLine(), "port");
    ASSERT_FALSE(pty.empty());
    writeToLine(pty, "\x90\x98<>");
    const std::string stray = monitor.ReadLine();
    EXPECT_EQ(jsonField(stray, "kind"), "malformed") << stray;
    EXPECT_NE(stray.find("\"raw\":\"\\u0090\\u0098\""), std::string::npos) << stray;
    EXPECT_EQ(stray.find("\xC2\x90"), std::string::npos) << stray;
    EXPECT_EQ(monitor.Stop(), 0);
}

// A flood into the pseudo terminal while nobody reads the monitor's output: the monitor keeps
// taking the line, holds a bounded amount of output, and says how much it could not show.
TEST(Monitor, AFloodItsReaderCannotKeepUpWithIsCountedAndReported) {
    TempDir dir;
    Environment env(dir);
    MonitorProcess monitor(LX40_CLI_PATH, {"--pty", "--json"}, env.envp());
    const std::string pty = jsonField(monitor.ReadLine(), "port");
    ASSERT_FALSE(pty.empty());
    const int fd = ::open(pty.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    const std::string noise(4096, 'x');
    // The monitor has stopped taking the line when nothing more goes in for a long while; a
    // slow monitor (a sanitizer build on a busy machine) still takes it all.
    const auto stalledAfter = std::chrono::seconds(20);
    std::size_t sent = 0;
    auto lastProgress = std::chrono::steady_clock::now();
    while (sent < (16u << 20) && std::chrono::steady_clock::now() - lastProgress < stalledAfter) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        const ssize_t n = ::write(fd, noise.data(), noise.size());
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            lastProgress = std::chrono::steady_clock::now();
        }
    }
    ::close(fd);
    EXPECT_GE(sent, 16u << 20) << "the monitor stopped taking the line";
    std::string overflow;
    for (std::string line = monitor.ReadLine(); !line.empty() && overflow.empty();
         line = monitor.ReadLine())
        if (jsonField(line, "event") == "overflow")
            overflow = line;
    ASSERT_FALSE(overflow.empty());
    EXPECT_GT(std::stoull(jsonField(overflow, "lines_not_shown")), 0u) << overflow;
    EXPECT_GT(std::stoull(jsonField(overflow, "bytes_not_shown")), 0u) << overflow;
    EXPECT_EQ(monitor.Stop(), 0);
}

struct PreviewCase {
    const char* name;
    std::vector<std::string> args; // after the file
    std::string out;
};

class Preview : public testing::TestWithParam<PreviewCase> {};

TEST_P(Preview, ShowsThePlacesAndWhyARecordDoesNotCount) {
    TempDir dir;
    Environment env(dir);
    // example.lx4: LF ends a record, 'k' must be in it, 2 cut from the front and 3 from the
    // back, zeros suppressed, two decimals, six places, '?' shows HIBA.
    std::vector<std::string> args{"preview", kLx4 + "example.lx4"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const ProgramRun r = test::runLx40In(dir, args, env.envp());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Records, Preview,
    testing::Values(
        PreviewCase{"weight", {"ST001234kg\r"}, "[  12.34]  ST001234kg<CR>\n"},
        PreviewCase{
            "no_mandatory",
            {"ST001234xg\r"},
            "[      ]  ST001234xg<CR>  -- not valid: no mandatory character in the record\n"},
        PreviewCase{"error",
                    {"ST?kg\r"},
                    "[  HIBA]  ST?kg<CR>  -- error character: the error text is shown\n"},
        PreviewCase{"two_records",
                    {"ST000005kg\r", "ST1234567kg\r"},
                    "[   0.05]  ST000005kg<CR>\n[      ]  ST1234567kg<CR>  -- not valid: 7 "
                    "characters (\"1234567\") do not fit in 6 places\n"}),
    [](const testing::TestParamInfo<PreviewCase>& i) { return std::string(i.param.name); });

// Runs lx40 with standard input from a file holding `input`.
ProgramRun runWithInput(const TempDir& dir, const std::vector<std::string>& args,
                        const std::string& input, char* const envp[]) {
    const std::string in = dir.file("stdin");
    {
        std::ofstream f(in, std::ios::binary);
        f << input;
    }
    return test::runLx40In(dir, args, envp, in);
}

TEST(Preview, ReadsLinesOrTheRawLineFromStandardInput) {
    TempDir dir;
    Environment env(dir);
    // Lines: each line is a record, its terminator added (example.lx4 ends records with LF).
    const ProgramRun lines = runWithInput(dir, {"preview", kLx4 + "example.lx4"},
                                          "ST001234kg_\nST000005kg_\n", env.envp());
    EXPECT_EQ(lines.status, 0) << lines.err;
    EXPECT_EQ(lines.out, "[  12.34]  ST001234kg_\n[   0.05]  ST000005kg_\n");
    // Raw: the bytes as the scale sends them, split at the terminating character.
    const ProgramRun raw = runWithInput(dir, {"preview", kLx4 + "example.lx4", "--raw"},
                                        "ST001234kg\r\nST000005kg\r\nST12", env.envp());
    EXPECT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(raw.out, "[  12.34]  ST001234kg<CR>\n[   0.05]  ST000005kg<CR>\n"
                       "[      ]  ST12  -- not valid: no terminating character\n");
}

TEST(Preview, RefusesAMissingFile) {
    TempDir dir;
    Environment env(dir);
    const ProgramRun r = test::runLx40In(dir, {"preview", dir.file("none.lx4"), "1"}, env.envp());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("none.lx4"), std::string::npos);
}

} // namespace
} // namespace lx40
