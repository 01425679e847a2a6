// Runs the lx40 program and checks its output, exit status and the files it writes.
#include "RunLx40.h"
#include "settings/DefaultsFile.h"
#include "settings/SettingsFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <thread>

// Drives the program as a child process through packet, show, set, preview and upload, and
// compares its output, exit status and the files left behind. Most input files are written byte
// for byte into a temporary folder, so that line ends, code page 1250 letters and control
// characters are exact; a few come from the fixtures. Some tests read the result back with
// loadfile instead of a second run. The expected status is 1 when a file's content or absence is
// at fault and 2 when an argument is.
extern char** environ;

namespace lx40 {
namespace {

using test::kNineteenLines;
using test::readAll;
using test::TempDir;
using test::writeAll;

using CliRun = test::ProgramRun;
using namespace std::string_literals;

// The output files in io have been read into strings by the time the folder object goes out of
// scope, so the result stands on its own.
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

// A null content means that the file is not created, while "" creates an empty one; the two lead
// to different messages. The name becomes part of the test's name, so it must be unique and hold
// no blanks or punctuation.
struct NoSettingsCase {
    const char* name;
    const char* command;
    const char* content; // nullptr: no such file
    const char* says;
};

// GoogleTest finds this by its parameter type and prints the name rather than the raw bytes of the
// struct.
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
    // The refused command must not create the missing file, nor remove one that was there.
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
        NoSettingsCase{"ShowWithAnUnclosedHeader", "show", "[LX4\r\nbd=1\r\n", "no section [LX4]"},
        NoSettingsCase{"PreviewOfAMissingFile", "preview", nullptr, "No such file or directory"},
        NoSettingsCase{"PreviewWithoutTheSection", "preview", "[FormPos]\r\nLeft=1\r\n",
                       "no section [LX4]"}),
    [](const auto& info) { return std::string(info.param.name); });

// A UTF-16 settings file is neither read as empty nor given a code page 1250 section.
TEST(Lx40Cli, AUtf16FileIsRefusedNamingItsEncoding) {
    TempDir dir;
    const std::string path = dir.file("wide.lx4");
    // The test works on a copy, since one of the two commands is set, which would otherwise be
    // pointed at the fixture itself.
    const std::string bytes = readAll(test::fixture("lx4/utf16le.lx4"));
    writeAll(path, bytes);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show", path}, std::vector<std::string>{"set", path, "bd=5"}}) {
        const CliRun r = runLx40(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_NE(r.err.find(path + ": the file is written in UTF-16LE"), std::string::npos)
            << r.err;
        // The refusal of set has to come before any write: the file still holds the same bytes.
        EXPECT_EQ(readAll(path), bytes) << args[0];
    }
}

TEST(Lx40Cli, PacketOfAFileAndTheCommaRefusal) {
    const CliRun ok = runLx40({"packet", test::fixture("lx4/example.lx4")});
    EXPECT_EQ(ok.status, 0);
    // The packet carries the rate itself where the file has a code: bd=7 comes out as 19200,
    // followed by pr, tm and kr as 10,10,107.
    EXPECT_EQ(ok.out, "<,19200,10,10,107,6,2,3,2,2,63,HIBA,0,3,1,>\n");

    const CliRun refused = runLx40({"packet", test::fixture("lx4/comma.lx4")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "lx40: " + test::fixture("lx4/comma.lx4") +
                               ": a comma cannot be the terminating (tm) or the mandatory (kr) "
                               "character: it would split the packet; the display takes no "
                               "such packet, nothing was sent\n");
}

// Unlike show and packet, set accepts a path with no file and creates it.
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
    // Keys match without regard to case and hexadecimal values are taken, so BD=0x0A must rewrite
    // the existing bd line as bd=10. The texts are passed in UTF-8.
    const CliRun r =
        runLx40({"set", path, "BD=0x0A", "nev=Hídmérleg", "comment=aˇ^b", "port=com4"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = readAll(path);
    // The foreign section and the unknown key Mine keep their places before the newly added keys.
    EXPECT_EQ(bytes.rfind("[Opt]\r\nDir=/x\r\n[LX4]\r\nbd=10\r\nMine=1\r\n", 0), 0u) << bytes;
    // The file holds code page 1250: í is the byte ED and é is E9. The literal is split after \xED
    // because the d that follows is a hexadecimal digit and would be read as part of the escape.
    EXPECT_NE(bytes.find("nev=H\xED"
                         "dm\xE9rleg\r\n"),
              std::string::npos);
    // The caron ˇ is the single byte A1 in code page 1250.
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
    // A valid pair goes before the bad one, so the unchanged file shows that no pair is applied
    // unless all are accepted.
    const CliRun r = runLx40({"set", path, "nev=Új", GetParam().pair});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(std::string("allowed: ") + GetParam().allowed), std::string::npos)
        << r.err;
    EXPECT_EQ(readAll(path), kNineteenLines);
}

// Several values lie just past an end of the range, such as 11, -1 and 127. 0xFFFFFFFF would turn
// into -1 if it were cut to a signed 32-bit number, and it must be refused with the same range.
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
    // Reading back through loadfile checks the stored values apart from what show prints. The keys
    // or and ve arrive in the members ora and verziogroup, and 0x7E is 126.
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
    // The s suffix makes this a std::string with its full length; as a plain C string it would end
    // at the \0 in nev.
    writeAll(path, "[LX4]\r\nht=\x1B]0;x\x07\x1B[2J\r\nnev=a\0b\x7F\x81\xE9\r\n"s);
    const CliRun r = runLx40({"show", path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nht=\\x1B]0;x\\x07\\x1B[2J\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nnev=a\\x00b\\x7F\\u0081é\n"), std::string::npos) << r.out;
    // The cast matters where char is signed: the UTF-8 bytes of é would otherwise be negative and
    // fail the comparison.
    for (char c : r.out)
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

TEST(Lx40Cli, WhatSetWritesShowReadsAgain) {
    TempDir dir;
    const std::string path = dir.file("long.lx4");
    // 70000 characters is more than a 16-bit length can count (65535), so a shortened value would
    // show up here.
    const std::string comment(70000, 'c');
    ASSERT_EQ(runLx40({"set", path, "comment=" + comment}).status, 0);
    const CliRun r = runLx40({"show", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\ncomment=" + comment + "\n"), std::string::npos);
}

// Each set reads the file, changes one key and writes the file back. If two runs overlapped
// unguarded, the later write would put back the old value of the other's key, and the checks at
// the end would find it.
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
            // Both threads run the program at the same time, so each run needs its own folder for
            // the output files.
            TempDir io;
            if (test::runLx40In(io, {"set", path, pair}, environ).status != 0)
                return false;
        }
        return true;
    };
    // Written by the second thread and read after join, which orders the two accesses.
    bool secondOk = false;
    std::thread other([&] { secondOk = run(second); });
    const bool firstOk = run(first);
    other.join();
    ASSERT_TRUE(firstOk && secondOk);
    const DisplaySettings s = loadfile(path, std::nullopt);
    // Eleven of the twelve keys were set to 1; ve was set to 0 and is checked on its own.
    for (int v : {s.bd, s.pr, s.tm, s.kr, s.le, s.lh, s.fe, s.tp, s.bt, s.hk, s.ora})
        EXPECT_EQ(v, 1);
    EXPECT_EQ(s.verziogroup, 0);
}


// Values set would not write itself stay byte for byte: only the named keys' lines change.
TEST(Lx40Cli, SetKeepsEveryOtherLineAsItWasEvenValuesItWouldNotWrite) {
    TempDir dir;
    const std::string path = dir.file("hostile.lx4");
    const std::string longText(65536, 'h');
    const std::string before = "[LX4]\r\nbd=4294967296\r\ntm=999999\r\nnev=a\0b\r\nht=" +
                               longText + "\r\nkr=13\r\nau=yes\r\n"s;
    writeAll(path, before);
    const CliRun r = runLx40({"set", path, "kr=10", "fe=2"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The line of kr is rewritten where it stands, and fe, which the section did not have, is
    // added at its end. The values of bd and tm are far outside what set accepts as arguments, yet
    // they do not stop it from changing other keys.
    EXPECT_EQ(readAll(path), "[LX4]\r\nbd=4294967296\r\ntm=999999\r\nnev=a\0b\r\nht=" + longText +
                                 "\r\nkr=10\r\nau=yes\r\nfe=2\r\n"s);
}

// The arguments are stored without the path because the temporary folder is not known until the
// test runs.
struct LongTextCase {
    const char* name;
    std::vector<std::string> args; // FILE is put in front
    int status;
};

void PrintTo(const LongTextCase& c, std::ostream* os) {
    *os << c.name;
}

class Lx40ErrorTextLength : public ::testing::TestWithParam<LongTextCase> {};

// The display's places take 6 characters of error text: set refuses more, and a file that holds
// more is not uploaded (the display would report the packet malformed).
TEST_P(Lx40ErrorTextLength, IsRefusedNamingTheLimit) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    writeAll(path, "[LX4]\r\nht=ABCDEFGHIJKLMNOP\r\n");
    std::vector<std::string> args = GetParam().args;
    // The path goes in right after the command: {"set", "ht=ABCDEFG"} becomes set, path,
    // ht=ABCDEFG.
    args.insert(args.begin() + 1, path);
    const CliRun r = runLx40(args);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_NE(r.err.find("longer than 6 characters"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    // Neither a refused set nor a refused packet or upload may shorten the text in the file.
    EXPECT_EQ(readAll(path), "[LX4]\r\nht=ABCDEFGHIJKLMNOP\r\n");
}

// The limit counts characters, not bytes: the seven accented letters take 14 bytes in UTF-8, and
// the message is the same as for seven plain ones. A text too long as an argument ends with 2, one
// already in the file with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lx40ErrorTextLength,
    ::testing::Values(LongTextCase{"SetOfSevenLetters", {"set", "ht=ABCDEFG"}, 2},
                      LongTextCase{"SetOfSevenAccentedLetters", {"set", "ht=ÁÉÍÓÖŐÚ"}, 2},
                      LongTextCase{"PacketOfAFileThatHoldsMore", {"packet"}, 1},
                      LongTextCase{"UploadOfAFileThatHoldsMore", {"upload", "--port", "COM200"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Six is still allowed. The letters take 12 bytes in UTF-8, so a limit on bytes would refuse them.
TEST(Lx40Cli, SixAccentedLettersAreAnErrorTextOfSix) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    ASSERT_EQ(runLx40({"set", path, "ht=ÁÉÍÓÖŐ"}).status, 0);
    EXPECT_EQ(loadfile(path, std::nullopt).ht, "ÁÉÍÓÖŐ");
}

// The expected text is the visible escape, a backslash followed by letters and digits, not the
// control character itself.
struct EscapeCase {
    const char* name;
    std::vector<std::string> args; // "@" stands for a file in a temporary folder
    const char* content;           // of that file, nullptr: none
    const char* says;              // in err or out, escaped
};

void PrintTo(const EscapeCase& c, std::ostream* os) {
    *os << c.name;
}

class Lx40Escapes : public ::testing::TestWithParam<EscapeCase> {};

// Nothing a file name, an argument or a file holds reaches the terminal raw: control characters
// and the bidirectional overrides are written out, in errors as in results.
TEST_P(Lx40Escapes, NothingRawReachesTheTerminal) {
    TempDir dir;
    std::vector<std::string> args = GetParam().args;
    // The name holds an escape sequence that sets a terminal's title, ended by BEL, and the bytes
    // E2 80 AE, which are U+202E, the right-to-left override.
    const std::string path = dir.file("f\x1B]0;PWNED\x07\xE2\x80\xAE.lx4");
    for (std::string& a : args)
        if (a == "@")
            a = path;
    if (GetParam().content)
        writeAll(path, GetParam().content);
    const CliRun r = runLx40(args);
    // Both streams are joined because the cases differ in where the text appears, and the byte
    // check below has to cover both.
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find(GetParam().says), std::string::npos) << all;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto c = static_cast<unsigned char>(all[i]);
        // Bytes from 80 up pass this test, since they occur in ordinary UTF-8 letters; the
        // sequences to be kept out are looked for below.
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c != 0x7F)) << i << ": " << int(c) << "\n" << all;
        // U+0080-U+009F (C2 80-9F), U+202A-U+202E (E2 80 AA-AE), U+2066-U+2069 (E2 81 A6-A9)
        if (c == 0xC2 && i + 1 < all.size()) {
            // After C2 a continuation byte lies between 80 and BF, so one up to 9F means a C1
            // control: C2 9B is U+009B.
            EXPECT_FALSE(static_cast<unsigned char>(all[i + 1]) <= 0x9F) << all;
        }
        if (c == 0xE2 && i + 2 < all.size()) {
            const auto b = static_cast<unsigned char>(all[i + 1]);
            const auto d = static_cast<unsigned char>(all[i + 2]);
            EXPECT_FALSE(b == 0x80 && d >= 0xAA && d <= 0xAE) << all;
            EXPECT_FALSE(b == 0x81 && d >= 0xA6 && d <= 0xA9) << all;
        }
    }
}

// In the case with the C1 character the literal is split before the 1, which would otherwise be
// taken as a further digit of \x9B.
INSTANTIATE_TEST_SUITE_P(
    Cases, Lx40Escapes,
    ::testing::Values(
        EscapeCase{"ShowOfAMissingFileName", {"show", "@"}, nullptr, "\\x1B]0;PWNED\\x07\\u202E"},
        EscapeCase{"SetValueEchoed", {"set", "@", "tm=\x1B[2J"}, nullptr, "\\x1B[2J"},
        EscapeCase{"SetValueWithC1AndOverride", {"set", "@", "bd=\xC2\x9B" "1\xE2\x80\xAE"}, nullptr,
                   "\\u009B1\\u202E"},
        EscapeCase{"UnknownKeyEchoed", {"set", "@", "\x1B[2J=1"}, nullptr, "\\x1B[2J"},
        EscapeCase{"PreviewOfAMissingFile", {"preview", "@", "1"}, nullptr, "\\x07"},
        EscapeCase{"PreviewShownPlaces", {"preview", "@", "\x1B[2J5"}, "[LX4]\r\nle=0\r\n",
                   "\\x1B"},
        EscapeCase{"PreviewShownDelAndC1", {"preview", "@", "1\x7F\xC2\x9B"}, "[LX4]\r\n",
                   "\\x7F"}),
    [](const auto& info) { return std::string(info.param.name); });

// --raw reads a stream: a run without the terminating character is dropped at the display's
// bound, as the display drops it, and the records after it are read.
TEST(Lx40Cli, PreviewRawDropsARunWithoutTheTerminatorAtTheBound) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    writeAll(path, "[LX4]\r\ntm=13\r\nkr=13\r\n");
    const std::string input = dir.file("in");
    // The terminator is character 13, the \r at the end. It follows 602 characters, so two full
    // runs of 256 are dropped, 512 in all, and 600 - 512 = 88 sevens remain before "12", which
    // makes the last record 90 characters long.
    writeAll(input, std::string(600, '7') + "12\r");
    TempDir io;
    const CliRun r = test::runLx40In(io, {"preview", path, "--raw"}, environ, input);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string dropped = "  -- not valid: no terminating character in 256 bytes\n";
    std::size_t count = 0;
    // Counts the occurrences by searching again from one past the last match until none is left.
    for (std::size_t at = r.out.find(dropped); at != std::string::npos;
         at = r.out.find(dropped, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << r.out;
    // The rest, up to the terminating character, is the next record.
    EXPECT_NE(r.out.find("]  " + std::string(88, '7') + "12  -- not valid: 90 characters"),
              std::string::npos)
        << r.out;
}

} // namespace
} // namespace lx40
