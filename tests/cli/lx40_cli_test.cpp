// Runs the lx40 program and checks its output, exit status and the files it writes.
#include "RunLx40.h"
#include "settings/DefaultsFile.h"
#include "settings/SettingsFile.h"
#include "settings/TempDir.h"

#include <gtest/gtest.h>

extern char** environ;

namespace lx40 {
namespace {

using test::kNineteenLines;
using test::readAll;
using test::TempDir;
using test::writeAll;

using CliRun = test::ProgramRun;

CliRun runLx40(const std::vector<std::string>& args) {
    TempDir io;
    return test::runLx40In(io, args, environ);
}

TEST(Lx40Cli, PacketWithoutFilePrintsTheDefaultPacket) {
    const CliRun r = runLx40({"packet"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,>\n");
    EXPECT_EQ(r.out.size(), 43u); // 42 characters and the line end
    EXPECT_EQ(r.err, "");
}

TEST(Lx40Cli, PacketOfAMissingFileIsTheDefaultPacket) {
    TempDir dir;
    const CliRun r = runLx40({"packet", dir.file("none.lx4")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,>\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.lx4")));
}

TEST(Lx40Cli, PacketOfAFileAndTheCommaRefusal) {
    const CliRun ok = runLx40({"packet", test::fixture("lx4/example.lx4")});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "<,19200,10,10,107,6,2,3,2,2,63,HIBA,0,3,1,>\n");

    const CliRun refused = runLx40({"packet", test::fixture("lx4/comma.lx4")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "A \",\" karakter nem használható a beállítások között.\n");
}

TEST(Lx40Cli, SetOnAMissingFileWritesTheNineteenLines) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    const CliRun r = runLx40({"set", path, "bd=5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readAll(path), kNineteenLines);
}

TEST(Lx40Cli, SetChangesKeysAndKeepsTheRestOfTheFile) {
    TempDir dir;
    const std::string path = dir.file("tool.ini");
    writeAll(path, "[Opt]\r\nDir=/x\r\n[LX4]\r\nbd=1\r\nMine=1\r\n");
    const CliRun r =
        runLx40({"set", path, "BD=0x0A", "nev=Hídmérleg", "comment=aˇ^b", "port=com4"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.rfind("[Opt]\r\nDir=/x\r\n[LX4]\r\nbd=10\r\nMine=1\r\n", 0), 0u) << bytes;
    EXPECT_NE(bytes.find("nev=H\xED"
                         "dm\xE9rleg\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("comment=a\xA1^b\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("port=com4\r\n"), std::string::npos);
}

TEST(Lx40Cli, ShowPrintsEveryFieldInFileOrderInUtf8) {
    const CliRun r = runLx40({"show", test::fixture("lx4/example.lx4")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "bd=7\npr=10\ntm=10\nkr=107\nle=2\nlh=3\nfe=6\ntp=2\nbt=2\nhk=63\nor=3\n"
              "ht=HIBA\nnev=Hídmérleg\nau=0\nve=0\ncomment=elsőˇ^második\nport=com3\nnm=1\n");
}

TEST(Lx40Cli, SetWarnsAboutAnUnreadableValueAndTakesTheDefault) {
    TempDir dir;
    const std::string path = dir.file("w.lx4");
    const CliRun r = runLx40({"set", path, "pr=abc", "ve=7"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("pr"), std::string::npos);
    const DisplaySettings s = loadfile(path, std::nullopt);
    EXPECT_EQ(s.pr, 3);
    EXPECT_EQ(s.verziogroup, 1); // a radio group clamps 7 to its last item
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    int status;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class Lx40Usage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(Lx40Usage, ExitStatusAndMessage) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args)
        if (a.rfind("@", 0) == 0)
            a = dir.file(a.substr(1));
    const CliRun r = runLx40(args);
    EXPECT_EQ(r.status, GetParam().status) << r.err;
    if (GetParam().status != 0) {
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("lx40: "), std::string::npos);
    }
    // a failed command line never creates the file
    if (GetParam().status == 2) {
        EXPECT_FALSE(std::filesystem::exists(dir.file("f.lx4")));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lx40Usage,
    ::testing::Values(UsageCase{"NoCommand", {}, 2}, UsageCase{"UnknownCommand", {"upload2"}, 2},
                      UsageCase{"PacketTwoFiles", {"packet", "a", "b"}, 2},
                      UsageCase{"ShowNoFile", {"show"}, 2},
                      UsageCase{"SetNoPair", {"set", "@f.lx4"}, 2},
                      UsageCase{"SetNotAPair", {"set", "@f.lx4", "bd"}, 2},
                      UsageCase{"SetUnknownKey", {"set", "@f.lx4", "bd=1", "baud=2"}, 2},
                      UsageCase{"ShowNotARegularFile", {"show", "/dev/null"}, 1},
                      UsageCase{"SetIntoMissingFolder", {"set", "@no/f.lx4", "bd=1"}, 1},
                      UsageCase{"SetUnstorableText", {"set", "@f.lx4", "nev=Весы"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lx40Cli, HelpAndVersion) {
    const CliRun help = runLx40({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* cmd : {"packet", "show", "set"})
        EXPECT_NE(help.out.find(cmd), std::string::npos) << cmd;
    const CliRun version = runLx40({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "lx40 0.2\n");
}

} // namespace
} // namespace lx40
