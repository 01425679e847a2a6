/*
 * Checks how display settings are read from and written to the [LX4] section of an INI-style file
 * in code page 1250. Round trips save into a temporary folder and then compare raw bytes or load
 * the file again, while the reader's value rules run on bytes in memory through tables of cases.
 * Other tests cover merging into a file that has foreign sections, matching the stored port
 * against a list of ports, and the reasons given when a file yields no settings or cannot be
 * saved. Most expectations start from a default DisplaySettings, so a changed default shows up in
 * many of them.
 */
#include "settings/SettingsFile.h"

#include "DefaultsFile.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace lx40 {
namespace {

using test::fixture;
using test::kNineteenLines;
using test::readAll;
using test::TempDir;
using test::writeAll;

// The nineteen lines are the section header and the eighteen keys. The fixture is held against the
// same constant, so file, constant and writer must agree byte for byte.
TEST(SettingsFile, SavingTheDefaultsGivesTheNineteenLines) {
    TempDir dir;
    const std::string path = dir.file("new.lx4");
    ASSERT_TRUE(savefile(path, DisplaySettings{}).ok());
    EXPECT_EQ(readAll(path), kNineteenLines);
    EXPECT_EQ(readAll(fixture("lx4/defaults.lx4")), kNineteenLines);
}

TEST(SettingsFile, SaveAndLoadGiveBackEveryField) {
    TempDir dir;
    const std::string path = dir.file("all.lx4");
    // Each field gets a value other than its default. A field that the writer or the reader
    // dropped would come back as the default and fail the comparison.
    DisplaySettings s;
    // No selection can be stored and loaded, although buildSettingsPacket refuses it.
    s.bd = -1;
    s.pr = 23;
    s.tm = 10;
    s.kr = 107;
    s.le = 20;
    s.lh = 1;
    s.nm = true;
    s.bt = 2;
    s.fe = 6;
    s.tp = 4;
    s.au = false;
    s.hk = 44;
    s.ht = "HIBÁ";
    s.ora = 3;
    s.verziogroup = 0;
    s.merlegnev = "Hídmérleg 2";
    s.leiras = "első\r\nmásodik\r\n";
    // An empty port must be written as a key with an empty value. Left out of the file, it would
    // load as the default COM1.
    s.Comport_up = "";
    ASSERT_TRUE(savefile(path, s).ok());
    EXPECT_EQ(loadfile(path, std::nullopt), s);
}

TEST(SettingsFile, DescriptionLinesAreStoredOnOneLine) {
    TempDir dir;
    const std::string path = dir.file("d.lx4");
    DisplaySettings s;
    s.leiras = "első\r\nmásodik";
    ASSERT_TRUE(savefile(path, s).ok());
    // The break becomes the two bytes A1 5E, which are ˇ^ in code page 1250, so the description
    // stays on one line of the file. The accented letters take one byte each, ő as F5 and á as E1.
    EXPECT_NE(readAll(path).find("comment=els\xF5\xA1\x5Em\xE1sodik\r\n"), std::string::npos);
    EXPECT_EQ(loadfile(path, std::nullopt).leiras, "első\r\nmásodik");
}

TEST(SettingsFile, DescriptionHoldingTheBreakMarkComesBackWithABreak) {
    TempDir dir;
    const std::string path = dir.file("d.lx4");
    DisplaySettings s;
    // The mark is not escaped on saving, so a description that already holds it cannot be told
    // from one with a line break. This text does not survive a round trip.
    s.leiras = "aˇ^b";
    ASSERT_TRUE(savefile(path, s).ok());
    EXPECT_EQ(loadfile(path, std::nullopt).leiras, "a\r\nb");
}

TEST(SettingsFile, LoneLineFeedsInTheDescriptionStayLineBreaks) {
    TempDir dir;
    const std::string path = dir.file("d.lx4");
    DisplaySettings s;
    // A lone line feed and a lone carriage return each become one mark, and each mark loads as CR
    // LF. The text is therefore normalised by the round trip, not returned as it was.
    s.leiras = "a\nb\rc";
    ASSERT_TRUE(savefile(path, s).ok());
    const std::string bytes = readAll(path);
    EXPECT_NE(bytes.find("comment=a\xA1^b\xA1^c\r\n"), std::string::npos);
    EXPECT_EQ(loadfile(path, std::nullopt).leiras, "a\r\nb\r\nc");
}

struct LoadCase {
    const char* name;
    const char* lines;                            // inside [LX4]
    std::function<void(DisplaySettings&)> expect; // changes from the defaults
};

// GoogleTest finds this overload by the argument's type. Without it, a failing case would be
// printed as the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadValue : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadValue, IsReadByTheFileRules) {
    // The header is already in front of each case's lines, so a case about another section has to
    // open [X] first. Passing nullopt for the ports keeps the stored port text as it is.
    const DisplaySettings got =
        loadfileFromBytes(std::string("[LX4]\r\n") + GetParam().lines, std::nullopt);
    // Comparing the whole struct also proves that a case leaves the fields it does not mention at
    // their defaults.
    DisplaySettings expected;
    GetParam().expect(expected);
    EXPECT_EQ(got, expected);
}

// Numbers meet one of three fates. Text that is no number, or does not fit, leaves the default:
// pr=4x keeps 3. A list index out of range becomes no selection: bd=11 gives -1, since the list
// ends at 10. The groups or and ve are clamped to their nearest end: or=9 gives 3 and ve=-5 gives
// -1. For booleans any number but 0 is true; au=2 shows no change because au is true by default.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadValue,
    ::testing::Values(
        LoadCase{"HexBaud", "bd=0x0A\r\n", [](DisplaySettings& s) { s.bd = 10; }},
        LoadCase{"HexUpperX", "tm=0X2c\r\n", [](DisplaySettings& s) { s.tm = 44; }},
        LoadCase{"NotANumber", "bd=abc\r\n", [](DisplaySettings&) {}},
        LoadCase{"OutsideTheList", "bd=11\r\n", [](DisplaySettings& s) { s.bd = -1; }},
        LoadCase{"MinusOne", "bd=-1\r\n", [](DisplaySettings& s) { s.bd = -1; }},
        LoadCase{"EmptyValue", "pr=\r\n", [](DisplaySettings&) {}},
        LoadCase{"BareHexPrefix", "pr=0x\r\n", [](DisplaySettings&) {}},
        LoadCase{"BadHex", "pr=0xZ1\r\n", [](DisplaySettings&) {}},
        // hexadecimal is 32 bits, signed
        LoadCase{"HexTopBitSetIsNegative", "bd=0xFFFFFFFF\r\n",
                 [](DisplaySettings& s) { s.bd = -1; }},
        LoadCase{"HexTopBitClampsARadioGroup", "or=0x80000000\r\n",
                 [](DisplaySettings& s) { s.ora = -1; }},
        LoadCase{"HexBeyond32Bits", "pr=0x100000000\r\n", [](DisplaySettings&) {}},
        LoadCase{"Overflow", "pr=99999999999\r\n", [](DisplaySettings&) {}},
        LoadCase{"TrailingJunk", "pr=4x\r\n", [](DisplaySettings&) {}},
        LoadCase{"PlusSign", "pr=+4\r\n", [](DisplaySettings& s) { s.pr = 4; }},
        LoadCase{"ClockClampsHigh", "or=9\r\n", [](DisplaySettings& s) { s.ora = 3; }},
        LoadCase{"VersionClampsLow", "ve=-5\r\n", [](DisplaySettings& s) { s.verziogroup = -1; }},
        LoadCase{"BoolTwoIsTrue", "au=2\r\nnm=2\r\n", [](DisplaySettings& s) { s.nm = true; }},
        LoadCase{"BoolZero", "au=0\r\n", [](DisplaySettings& s) { s.au = false; }},
        LoadCase{"BoolEmptyIsDefault", "au=\r\n", [](DisplaySettings&) {}},
        LoadCase{"BoolWordIsDefault", "nm=yes\r\n", [](DisplaySettings&) {}},
        LoadCase{"KeysAnyCase", "BD=1\r\nHt=x\r\n",
                 [](DisplaySettings& s) {
                     // Key names match in any case, so BD and Ht reach the same fields as bd and
                     // ht.
                     s.bd = 1;
                     s.ht = "x"; // stored text goes in unchanged
                 }},
        LoadCase{"EmptyTextIsKept", "ht=\r\nnev=\r\n",
                 [](DisplaySettings& s) {
                     // For text a key with an empty value counts as a value and replaces the
                     // default, unlike an empty number or boolean, which leaves it.
                     s.ht = "";
                     s.merlegnev = "";
                 }},
        LoadCase{"PortKeptWithoutAList", "port=com3\r\n",
                 [](DisplaySettings& s) { s.Comport_up = "com3"; }},
        LoadCase{"CommentBreaks", "comment=a\xA1^b\xA1^\r\n",
                 [](DisplaySettings& s) { s.leiras = "a\r\nb\r\n"; }},
        LoadCase{"OtherSectionIgnored", "[X]\r\nbd=1\r\n", [](DisplaySettings&) {}},
        LoadCase{"LoneCrEndsALine", "bd=1\rpr=2\r",
                 [](DisplaySettings& s) {
                     // Old-style line ends with only a carriage return must split the lines, or
                     // pr=2 would be taken as part of the value of bd.
                     s.bd = 1;
                     s.pr = 2;
                 }},
        LoadCase{"UnclosedHeaderOpensNoSection", "[X]\r\n[LX4\r\nbd=1\r\n",
                 [](DisplaySettings&) {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, LongTextsAreReadUpTo2047Characters) {
    const std::string longText(3000, 'A');
    // Two long values in a row show that the 953 characters cut from ht do not spill into the line
    // that follows: nev is still found and cut in the same way.
    const DisplaySettings s =
        loadfileFromBytes("[LX4]\r\nht=" + longText + "\r\nnev=" + longText + "\r\n", std::nullopt);
    EXPECT_EQ(s.ht, std::string(2047, 'A'));
    EXPECT_EQ(s.merlegnev, std::string(2047, 'A'));
}

struct PortCase {
    const char* name;
    const char* lines;
    std::vector<std::string> ports;
    const char* expected;
};

void PrintTo(const PortCase& c, std::ostream* os) {
    *os << c.name;
}

class PortMatch : public ::testing::TestWithParam<PortCase> {};

// With a list given, the result is an item of that list in the list's own spelling, or empty: com3
// gives COM3. A missing key stands for COM1, but that too must be in the list. A key with an empty
// value selects nothing, even when COM1 is there.
TEST_P(PortMatch, SelectsTheListItemOrNothing) {
    const DisplaySettings s =
        loadfileFromBytes(std::string("[LX4]\r\n") + GetParam().lines, GetParam().ports);
    EXPECT_EQ(s.Comport_up, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortMatch,
    ::testing::Values(PortCase{"CaseIgnored", "port=com3\r\n", {"COM1", "COM3"}, "COM3"},
                      PortCase{"NotOnThisPc", "port=COM9\r\n", {"COM1", "COM3"}, ""},
                      PortCase{"MissingKeySelectsCom1", "", {"COM1", "COM3"}, "COM1"},
                      PortCase{"MissingKeyWithoutCom1", "", {"COM3"}, ""},
                      PortCase{"EmptyValue", "port=\r\n", {"COM1"}, ""},
                      PortCase{"NoPortsAtAll", "port=COM1\r\n", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, MissingFileGivesTheDefaults) {
    TempDir dir;
    const SettingsLoad l = loadSettingsFile(dir.file("none.lx4"), std::nullopt);
    // A missing file is no failure: the status stays ok and only existed tells it from a file that
    // was read.
    EXPECT_TRUE(l.status.ok());
    EXPECT_FALSE(l.existed);
    EXPECT_EQ(l.settings, DisplaySettings{});
}

struct AbsenceCase {
    const char* name;
    std::optional<std::string> content; // nullopt: no file; a folder stands for an unreadable one
    SettingsAbsence absence;
};

void PrintTo(const AbsenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Absence : public ::testing::TestWithParam<AbsenceCase> {};

// What keeps a file from giving settings; a section with keys missing still gives them.
TEST_P(Absence, SaysWhyAFileHoldsNoSettings) {
    TempDir dir;
    const std::string path = dir.file("f.lx4");
    // The missing file and the folder both have no content, so the expected absence decides which
    // of the two is set up.
    if (GetParam().absence == SettingsAbsence::Unreadable)
        std::filesystem::create_directory(path);
    else if (GetParam().content)
        writeAll(path, *GetParam().content);
    const SettingsLoad l = loadSettingsFile(path, std::nullopt);
    EXPECT_EQ(l.absence(), GetParam().absence);
}

// The literals with NUL bytes carry their length, 15 and 16, because a string built from the bare
// literal would end at the first NUL. A NUL alone does not make a file NotText: once the section
// is found, the file gives settings. The section name matches in any case, and an empty section is
// still a section.
INSTANTIATE_TEST_SUITE_P(
    Cases, Absence,
    ::testing::Values(
        AbsenceCase{"Missing", std::nullopt, SettingsAbsence::Missing},
        AbsenceCase{"AFolder", std::nullopt, SettingsAbsence::Unreadable},
        AbsenceCase{"Empty", "", SettingsAbsence::NoSection},
        AbsenceCase{"OtherSectionsOnly", "[FormPos]\r\nlxform=800;600\r\n",
                    SettingsAbsence::NoSection},
        AbsenceCase{"UnclosedHeader", "[LX4\r\nbd=1\r\n", SettingsAbsence::NoSection},
        AbsenceCase{"Binary", std::string("\x7f" "ELF\2\1\1\0\0\0\n[LX\0", 15),
                    SettingsAbsence::NotText},
        AbsenceCase{"SectionWithANulInAValue", std::string("[LX4]\r\nnev=a\0b\r\n", 16),
                    SettingsAbsence::None},
        AbsenceCase{"SectionWithKeysMissing", "[lx4]\r\nbd=2\r\n", SettingsAbsence::None},
        AbsenceCase{"EmptySection", "[LX4]\r\n", SettingsAbsence::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, APortThisPcLacksIsNamedAsStored) {
    TempDir dir;
    const std::string path = dir.file("other-pc.lx4");
    writeAll(path, "[LX4]\r\nbd=2\r\nport=com7\r\n");
    const std::vector<std::string> here{"COM1", "COM3"};
    // The port selection is emptied, but missingPort keeps the stored spelling so that a message
    // can name it. The other keys load as usual.
    const SettingsLoad away = loadSettingsFile(path, here);
    EXPECT_EQ(away.settings.Comport_up, "");
    EXPECT_EQ(away.missingPort, "com7");
    EXPECT_EQ(away.settings.bd, 2);
    // Listed, not named, or no list at all: nothing is missing.
    EXPECT_EQ(loadSettingsFile(path, std::vector<std::string>{"COM7"}).missingPort, "");
    EXPECT_EQ(loadSettingsFile(path, std::nullopt).missingPort, "");
    // Without a port key the default COM1 is looked for and is not in this list either. It is not
    // reported, because the file never named it.
    writeAll(path, "[LX4]\r\nbd=2\r\n");
    EXPECT_EQ(loadSettingsFile(path, std::vector<std::string>{"COM3"}).missingPort, "");
}

// Reads a fixture, not a file that savefile has just written. A mistake made alike in the writer
// and the reader would cancel out in a round trip but shows here.
TEST(SettingsFile, ExampleFixtureLoads) {
    const DisplaySettings s =
        loadfile(fixture("lx4/example.lx4"), std::vector<std::string>{"COM3"});
    EXPECT_EQ(s.bd, 7);
    EXPECT_EQ(s.kr, 107);
    EXPECT_EQ(s.merlegnev, "Hídmérleg");
    EXPECT_EQ(s.leiras, "első\r\nmásodik");
    EXPECT_EQ(s.Comport_up, "COM3");
    EXPECT_FALSE(s.au);
    EXPECT_TRUE(s.nm);
}

TEST(SettingsFile, SaveKeepsEveryOtherSectionAndKey) {
    TempDir dir;
    const std::string path = dir.file("lx40led.ini");
    // Works on a copy, since saving rewrites the file in place and the fixture must stay as it is.
    writeAll(path, readAll(fixture("lx4/tool_settings.ini")));
    DisplaySettings s;
    s.bd = 7;
    ASSERT_TRUE(savefile(path, s).ok());
    // The whole file is compared, so spacing, quotes, blank lines and the F5 byte of a foreign
    // section must come through untouched. Within [LX4] the unknown key keeps its place after bd,
    // and the section still ends before the blank line that leads to [Last].
    const std::string expected =
        "[FormPos]\r\nLeft=100\r\nTop=50\r\n\r\n"
        "[Opt]\r\nOpenDir=/home/user/kijelz\xF5k\r\nsomething = \"kept\"\r\n\r\n"
        "[LX4]\r\nbd=7\r\nUnknownKey=stays\r\npr=3\r\ntm=13\r\nkr=13\r\nle=0\r\nlh=0\r\n"
        "fe=0\r\ntp=0\r\nbt=0\r\nhk=114\r\nor=0\r\nht=ERROR\r\nnev=M\xE9rleg\r\nau=1\r\n"
        "ve=1\r\ncomment=\r\nport=COM1\r\nnm=0\r\n\r\n"
        "[Last]\r\nx=1\r\n";
    EXPECT_EQ(readAll(path), expected);
}

TEST(SettingsFile, SaveKeepsUntouchedLinesAndTheSpellingOfKeys) {
    TempDir dir;
    const std::string path = dir.file("mixed.lx4");
    // Three kinds of trouble in one file: a comment before the section, keys in other spellings,
    // and line ends of LF and of CR alone.
    writeAll(path, "; mine\n[LX4]\nBD=7\nPr=3\n[Other]\rx=1\r");
    DisplaySettings s = loadfile(path, std::nullopt);
    EXPECT_EQ(s.bd, 7);
    s.bd = 2;
    ASSERT_TRUE(savefile(path, s).ok());
    // The changed line keeps its key spelling and its LF, giving BD=2. Keys that were absent are
    // added at the end of the section with CR LF, ahead of [Other], whose CR line ends stay.
    EXPECT_EQ(readAll(path), "; mine\n[LX4]\nBD=2\nPr=3\ntm=13\r\nkr=13\r\nle=0\r\nlh=0\r\n"
                             "fe=0\r\ntp=0\r\nbt=0\r\nhk=114\r\nor=0\r\nht=ERROR\r\n"
                             "nev=M\xE9rleg\r\nau=1\r\nve=1\r\ncomment=\r\nport=COM1\r\nnm=0\r\n"
                             "[Other]\rx=1\r");
}

TEST(SettingsFile, UnstorableTextIsRefusedAndTheFileKept) {
    TempDir dir;
    const std::string path = dir.file("k.lx4");
    writeAll(path, kNineteenLines);
    DisplaySettings s;
    s.merlegnev = "Весы"; // not in code page 1250
    const IoResult r = savefile(path, s);
    EXPECT_FALSE(r.ok());
    // The message names the key as it stands in the file, nev, not the member merlegnev.
    EXPECT_NE(r.Describe().find("nev"), std::string::npos) << r.Describe();
    // The refusal must come before anything is written, or the old settings would be lost along
    // with the new ones.
    EXPECT_EQ(readAll(path), kNineteenLines);

    // Back to the defaults first, otherwise the name refused above would hide whether the error
    // text is refused too. Unlike the description, ht has no mark to stand for a line break.
    s = DisplaySettings{};
    s.ht = "A\r\nB"; // would split the file's line
    EXPECT_FALSE(savefile(path, s).ok());
    EXPECT_EQ(readAll(path), kNineteenLines);
}

TEST(SettingsFile, AnOversizedFileIsNotOverwritten) {
    TempDir dir;
    const std::string path = dir.file("big.ini");
    // Five times 2^20 filler bytes make the file larger than the reader accepts. Saving has to
    // keep foreign sections such as [Keep], which it cannot do for content it did not read, so it
    // must refuse.
    const std::string big = "[Keep]\r\n" + std::string(5u << 20, 'x') + "\r\n";
    writeAll(path, big);
    const IoResult r = savefile(path, DisplaySettings{});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(std::filesystem::file_size(path), big.size());
    // loading it gives the defaults and says why
    const SettingsLoad l = loadSettingsFile(path, std::nullopt);
    // Unlike a missing file, this one sets a failing status, though the settings are the defaults
    // in both cases.
    EXPECT_FALSE(l.status.ok());
    EXPECT_EQ(l.settings, DisplaySettings{});
}

struct UnwritableCase {
    const char* name;
    // Builds the path and whatever must stand around it. It runs in the test process, before the
    // child starts and gives up any rights.
    std::function<std::string(const TempDir&)> path;
    bool needsNonRoot;
    const char* reason; // the operating system's words
};

void PrintTo(const UnwritableCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFailure : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(SaveFailure, IsReportedWithTheSystemReason) {
    TempDir dir;
    // Others need to read and enter the folder, or the user nobody would be stopped here and not
    // at the place the case is about.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    const std::string path = GetParam().path(dir);
    // Mode bits do not bind root: such a case saves as the user nobody.
    const bool asNobody = GetParam().needsNonRoot && ::geteuid() == 0;
    // Saving happens in a child process, so that giving up root does not affect the tests that
    // follow. Only the exit status and the bytes written to out come back, which is why the
    // description is sent as text.
    const test::ChildRun r = test::inChild(asNobody, [&](int out) {
        const IoResult saved = savefile(path, DisplaySettings{});
        const std::string why = saved.Describe();
        (void)!::write(out, why.data(), why.size());
        return saved.ok() ? 0 : 1;
    });
    if (r.status == test::kCannotDropRights)
        GTEST_SKIP() << "cannot become the user nobody here";
    // Exactly 1 is asked for, the value returned for a refused save. A child that ended in some
    // other way does not pass as a reported failure.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.text.find(path), std::string::npos) << r.text;
    EXPECT_NE(r.text.find(GetParam().reason), std::string::npos) << r.text;
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The row for /proc expects only the path as its reason, which leaves the system's wording open
// there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFailure,
    ::testing::Values(
        UnwritableCase{"MissingFolder", [](const TempDir& d) { return d.file("no/such/x.lx4"); },
                       false, "No such file or directory"},
        UnwritableCase{"ParentIsAFile",
                       [](const TempDir& d) {
                           writeAll(d.file("plain"), "");
                           return d.file("plain/x.lx4");
                       },
                       false, "Not a directory"},
        // a folder where no one may create files, whoever runs the test
        UnwritableCase{"ProcFolder", [](const TempDir&) { return std::string("/proc/x.lx4"); },
                       false, "/proc/x.lx4"},
        UnwritableCase{"ReadOnlyFolder",
                       [](const TempDir& d) {
                           std::filesystem::create_directory(d.file("ro"));
                           // Without the write bit no file can be created inside. Read and enter
                           // rights stay with the owner, so the final check for the file can still
                           // look into the folder.
                           std::filesystem::permissions(d.file("ro"),
                                                        std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_exec);
                           return d.file("ro/x.lx4");
                       },
                       true, "Permission denied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, BinaryJunkGivesTheDefaults) {
    TempDir dir;
    const std::string path = dir.file("junk.lx4");
    // A fixed seed gives the same bytes on each run, since the standard defines the sequence of
    // mt19937. A failure can be repeated.
    std::mt19937 random(4711);
    std::string junk;
    for (int i = 0; i < 200000; ++i)
        junk += static_cast<char>(random() & 0xFF);
    writeAll(path, junk);
    // COM1 has to be in the list: the default port is matched against it as well, and would
    // otherwise come back empty.
    const SettingsLoad l = loadSettingsFile(path, std::vector<std::string>{"COM1"});
    EXPECT_TRUE(l.status.ok()) << l.status.Describe();
    EXPECT_EQ(l.settings, DisplaySettings{});
}

TEST(SettingsFile, KeyValuesFollowTheFileOrder) {
    DisplaySettings s;
    s.leiras = "a\r\nb";
    const auto kv = settingsKeyValues(s);
    std::vector<std::string> keys;
    for (const auto& p : kv)
        keys.push_back(p.first);
    EXPECT_EQ(keys, settingsFileKeys());
    EXPECT_EQ(keys,
              (std::vector<std::string>{"bd", "pr", "tm", "kr", "le", "lh", "fe", "tp", "bt", "hk",
                                        "or", "ht", "nev", "au", "ve", "comment", "port", "nm"}));
    // Index 15 is comment. The value already carries the break mark, but it is still UTF-8 and not
    // yet in the file's code page.
    EXPECT_EQ(kv[15].second, "aˇ^b");
}

TEST(SettingsFile, ApplyKeyUsesTheReaderRules) {
    DisplaySettings s;
    EXPECT_EQ(applySettingsKey(s, "BD", "0x0A", std::nullopt), KeyApply::Ok);
    EXPECT_EQ(s.bd, 10);
    // A clamped value still counts as Ok. DefaultTaken is kept for text that cannot be read as a
    // number, like abc below.
    EXPECT_EQ(applySettingsKey(s, "or", "9", std::nullopt), KeyApply::Ok);
    EXPECT_EQ(s.ora, 3);
    EXPECT_EQ(applySettingsKey(s, "pr", "abc", std::nullopt), KeyApply::DefaultTaken);
    EXPECT_EQ(s.pr, 3);
    EXPECT_EQ(applySettingsKey(s, "comment", "xˇ^y", std::nullopt), KeyApply::Ok);
    EXPECT_EQ(s.leiras, "x\r\ny");
    EXPECT_EQ(applySettingsKey(s, "baud", "1", std::nullopt), KeyApply::UnknownKey);
}

} // namespace
} // namespace lx40
