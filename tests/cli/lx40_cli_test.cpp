// Runs the lx40 program and checks its output, exit status and the files it writes.
#include "RunLx40.h"
#include "settings/DefaultsFile.h"
#include "settings/SettingsFile.h"
#include "settings/TempDir.h"

#include <gtest/gtest.h>
#include <thread>

extern char** environ;

namespace lx40 {
namespace {

using test::kNineteenLines;
using test::readAll;
using test::TempDir;
using test::writeAll;

using CliRun = test::ProgramRun;
using namespace std::string_literals;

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

struct NoSettingsCase {
    const char* name;
    const char* command;
    const char* content; // nullptr: no such file
    const char* says;
};

void PrintTo(const NoSettingsCase& c, std::ostream* os) {
    *os << c.name;
}

class Lx40NoSettings : public ::testing::TestWithParam<NoSettingsCase> {};

// A typo must not pass for a file of defaults.
TEST_P(Lx40NoSettings, IsAnError) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    if (GetParam().content)
        writeAll(path, GetParam().content);
    const CliRun r = runLx40({GetParam().command, path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(GetParam().says), std::string::npos) << r.err;
    EXPECT_EQ(std::filesystem::exists(path), GetParam().content != nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lx40NoSettings,
    ::testing::Values(
        NoSettingsCase{"PacketOfAMissingFile", "packet", nullptr, "No such file or directory"},
        NoSettingsCase{"ShowOfAMissingFile", "show", nullptr, "No such file or directory"},
        NoSettingsCase{"PacketWithoutTheSection", "packet", "[FormPos]\r\nLeft=1\r\n",
                       "no section [LX4]"},
        NoSettingsCase{"ShowWithoutTheSection", "show", "", "no section [LX4]"},
        // "[LX4" without its "]" is no section
        NoSettingsCase{"ShowWithAnUnclosedHeader", "show", "[LX4\r\nbd=1\r\n", "no section [LX4]"}),
    [](const auto& info) { return std::string(info.param.name); });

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

struct BadValueCase {
    const char* pair;
    const char* allowed;
};

class Lx40SetBadValue : public ::testing::TestWithParam<BadValueCase> {};

TEST_P(Lx40SetBadValue, IsRefusedWithTheAllowedRangeAndTheFileKept) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    writeAll(path, kNineteenLines);
    const CliRun r = runLx40({"set", path, "nev=Új", GetParam().pair});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string("allowed: ") + GetParam().allowed), std::string::npos)
        << r.err;
    EXPECT_EQ(readAll(path), kNineteenLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Lx40SetBadValue,
    ::testing::Values(BadValueCase{"bd=99", "0 to 10"}, BadValueCase{"bd=11", "0 to 10"},
                      BadValueCase{"BD=-1", "0 to 10"}, BadValueCase{"bd=0xFFFFFFFF", "0 to 10"},
                      BadValueCase{"pr=abc", "0 to 23"}, BadValueCase{"tm=127", "0 to 126"},
                      BadValueCase{"or=9", "0 to 3"}, BadValueCase{"ve=7", "0 to 1"},
                      BadValueCase{"au=yes", "0 or 1"}, BadValueCase{"nm=2", "0 or 1"}));

TEST(Lx40Cli, SetTakesTheEdgesOfEachRange) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    const CliRun r = runLx40({"set", path, "bd=10", "pr=0", "tm=0x7E", "or=3", "ve=0", "au=0"});
    ASSERT_EQ(r.status, 0) << r.err;
    const DisplaySettings s = loadfile(path, std::nullopt);
    EXPECT_EQ(s.bd, 10);
    EXPECT_EQ(s.tm, 126);
    EXPECT_EQ(s.ora, 3);
    EXPECT_EQ(s.verziogroup, 0);
    EXPECT_FALSE(s.au);
}

TEST(Lx40Cli, ShowEscapesControlCharacters) {
    TempDir dir;
    const std::string path = dir.file("hostile.lx4");
    writeAll(path, "[LX4]\r\nht=\x1B]0;x\x07\x1B[2J\r\nnev=a\0b\x7F\x81\xE9\r\n"s);
    const CliRun r = runLx40({"show", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nht=\\x1B]0;x\\x07\\x1B[2J\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nnev=a\\x00b\\x7F\\u0081é\n"), std::string::npos) << r.out;
    for (char c : r.out)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST(Lx40Cli, WhatSetWritesShowReadsAgain) {
    TempDir dir;
    const std::string path = dir.file("long.lx4");
    const std::string comment(70000, 'c');
    ASSERT_EQ(runLx40({"set", path, "comment=" + comment}).status, 0);
    const CliRun r = runLx40({"show", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\ncomment=" + comment + "\n"), std::string::npos);
}

TEST(Lx40Cli, TwoSetsAtOnceBothLand) {
    TempDir dir;
    const std::string path = dir.file("shared.lx4");
    // A large foreign section makes each read and write take a while.
    writeAll(path, "[Pad]\r\n" + std::string(2u << 20, ';') + "\r\n" + kNineteenLines);
    // Each process sets its own six keys, one per run; every one of them must land.
    const std::vector<std::string> first{"bd=1", "pr=1", "tm=1", "kr=1", "le=1", "lh=1"};
    const std::vector<std::string> second{"fe=1", "tp=1", "bt=1", "hk=1", "or=1", "ve=0"};
    auto run = [&](const std::vector<std::string>& pairs) {
        for (const std::string& pair : pairs) {
            TempDir io;
            if (test::runLx40In(io, {"set", path, pair}, environ).status != 0)
                return false;
        }
        return true;
    };
    bool secondOk = false;
    std::thread other([&] { secondOk = run(second); });
    const bool firstOk = run(first);
    other.join();
    ASSERT_TRUE(firstOk && secondOk);
    const DisplaySettings s = loadfile(path, std::nullopt);
    for (int v : {s.bd, s.pr, s.tm, s.kr, s.le, s.lh, s.fe, s.tp, s.bt, s.hk, s.ora})
        EXPECT_EQ(v, 1);
    EXPECT_EQ(s.verziogroup, 0);
}

} // namespace
} // namespace lx40
