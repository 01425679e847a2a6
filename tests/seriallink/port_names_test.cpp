/*
 * Table-driven tests of how a port name becomes a device path. The first suites cover the pieces:
 * the number in a COM name, the built-in map between numbers and tty devices, and the alias list
 * filled from text, a file and the environment. The later ones parse a fresh alias list, hand it
 * with a port name to ResolvePort and check the path or the error that comes back. An alias
 * outranks the built-in map, and a malformed one blocks the ports it could mean until a later good
 * entry mends them.
 */
#include "seriallink/PortNames.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {
namespace {

struct NameRow {
    const char* name;
    // Empty for text that is not a port name. A leading zero is allowed (COM03 is 3) and $ marks
    // hexadecimal, so COM$10 is 16. Lower case is refused here, although alias entries and
    // ResolvePort take it.
    std::optional<int> number;
};
class ComNumberTest : public ::testing::TestWithParam<NameRow> {};
TEST_P(ComNumberTest, AcceptsOnlyCom1To256) {
    EXPECT_EQ(ComNumberOf(GetParam().name), GetParam().number) << GetParam().name;
}
INSTANTIATE_TEST_SUITE_P(
    Names, ComNumberTest,
    ::testing::Values(NameRow{"COM1", 1}, NameRow{"COM256", 256}, NameRow{"COM03", 3},
                      NameRow{"COM$10", 16}, NameRow{"COM0", std::nullopt},
                      NameRow{"COM257", std::nullopt}, NameRow{"COM", std::nullopt},
                      NameRow{"com3", std::nullopt}, NameRow{"COM3:", std::nullopt},
                      NameRow{"LPT1", std::nullopt}));

struct DeviceRow {
    int number;
    const char* device; // nullptr: unmapped
};
class DeviceMapTest : public ::testing::TestWithParam<DeviceRow> {};
TEST_P(DeviceMapTest, MapsBothWays) {
    const DeviceRow& row = GetParam();
    const auto device = DeviceForComNumber(row.number);
    // Numbers above 160 have no built-in device, so there is no way back to check either.
    if (!row.device) {
        EXPECT_FALSE(device);
        return;
    }
    ASSERT_TRUE(device);
    EXPECT_EQ(*device, row.device);
    // Dropping the five characters of "/dev/" leaves the bare tty name, which must lead back to
    // the same number: ttyUSB31 gives 33 + 31 = 64.
    EXPECT_EQ(ComNumberForTty(std::string(row.device).substr(5)), row.number);
}
// Each family spans 32 numbers, and the rows sit at the edges of the ranges: 32 is the last ttyS
// and 33 the first ttyUSB, 160 the last rfcomm and 161 the first number without a device.
INSTANTIATE_TEST_SUITE_P(
    Ranges, DeviceMapTest,
    ::testing::Values(DeviceRow{1, "/dev/ttyS0"}, DeviceRow{32, "/dev/ttyS31"},
                      DeviceRow{33, "/dev/ttyUSB0"}, DeviceRow{64, "/dev/ttyUSB31"},
                      DeviceRow{65, "/dev/ttyACM0"}, DeviceRow{97, "/dev/ttyAMA0"},
                      DeviceRow{129, "/dev/rfcomm0"}, DeviceRow{160, "/dev/rfcomm31"},
                      DeviceRow{161, nullptr}, DeviceRow{256, nullptr}));

// An index past 31 would run into the next family's numbers, so ttyS32 is refused, and so is
// ttyS01 with its leading zero.
TEST(ComNumberForTty, RejectsTtysWithoutANumber) {
    for (const char* tty :
         {"ttyS32", "ttyUSB40", "ttyS01", "tty0", "ttyS", "ttyXRUSB0", "ptmx", "ttySx"})
        EXPECT_FALSE(ComNumberForTty(tty)) << tty;
}

TEST(PortAliases, ParsesEntriesAndNotesBadOnes) {
    PortAliases a;
    // Semicolons separate entries, blanks around names and paths are dropped, and empty or #
    // entries are skipped without counting as problems.
    a.Parse(" COM5=/dev/pts/3 ; COM03 = /dev/serial/by-id/usb-x ;;# comment;COM5=/dev/pts/9",
            "LX40_PORTS");
    // A second Parse adds to the first. COM7, COM8 and COM9 are the three problems (relative path,
    // no equals sign, control character in the path), which leaves ports 3, 5 and 10 as entries.
    a.Parse("COM7=relative\nCOM8\nCOM9=/dev/a\x01b\ncom10=/dev/ok", "file");
    ASSERT_EQ(a.Entries().size(), 3u);
    EXPECT_EQ(a.Find(3)->path, "/dev/serial/by-id/usb-x");
    EXPECT_EQ(a.Find(5)->path, "/dev/pts/9"); // the later entry wins
    EXPECT_EQ(a.Find(10)->source, "file");    // the name in any case
    EXPECT_EQ(a.Find(7), nullptr);
    EXPECT_EQ(a.Problems().size(), 3u);
    // An entry whose name shows no port number could mean any port: the aliases before it go.
    a.Parse("COM0=/dev/x\nCOM257=/dev/x", "file");
    EXPECT_TRUE(a.Entries().empty());
    // Problems pile up over the calls: three from before plus these two.
    EXPECT_EQ(a.Problems().size(), 5u);
}

TEST(PortAliases, EnvironmentOverridesTheFile) {
    const test::TempDir scratch;
    const std::string dir = scratch.path().string();
    const std::string folder = scratch.file("lx40");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    FILE* f = fopen((folder + "/ports").c_str(), "w");
    // The alias file is lx40/ports below XDG_CONFIG_HOME. It must be closed before FromEnvironment
    // runs, as the text may sit in the stdio buffer until then.
    ASSERT_TRUE(f);
    fputs("# aliases\nCOM2=/dev/from-file\nCOM4=/dev/file-only\n", f);
    fclose(f);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("LX40_PORTS", "COM2=/dev/from-env", 1);
    const PortAliases a = PortAliases::FromEnvironment();
    // Both variables are removed before the first ASSERT that could leave the test early, so that
    // later tests in this process don't see them.
    unsetenv("LX40_PORTS");
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_NE(a.Find(2), nullptr);
    EXPECT_EQ(a.Find(2)->path, "/dev/from-env");
    ASSERT_NE(a.Find(4), nullptr);
    // The two sources merge port by port: the environment replaces COM2, while COM4 from the file
    // stays.
    EXPECT_EQ(a.Find(4)->path, "/dev/file-only");
}

struct ResolveRow {
    const char* port;
    const char* path; // nullptr: no device (ENOENT), for the reason `fault`
    PortNameFault fault = PortNameFault::None;
};
class ResolvePortTest : public ::testing::TestWithParam<ResolveRow> {};
TEST_P(ResolvePortTest, NamesOneDeviceOrNone) {
    PortAliases aliases;
    aliases.Parse("COM2=/dev/pts/7;COM200=/dev/ttyXR0", "test");
    const ResolvedPort r = ResolvePort(GetParam().port, aliases);
    if (GetParam().path) {
        EXPECT_TRUE(r.error.ok()) << r.error.Describe();
        EXPECT_EQ(r.path, GetParam().path);
    } else {
        // A name that leads nowhere is ENOENT; a port blocked by a malformed alias is EINVAL, as
        // BrokenAlias checks.
        EXPECT_EQ(r.error.code, ENOENT);
        EXPECT_EQ(r.error.kind, CommErrorKind::BadName);
        EXPECT_EQ(r.error.nameFault, GetParam().fault) << r.error.Describe();
    }
}
// A malformed alias entry, whatever its form, makes the port names it could mean an error,
// whatever an earlier alias or the built-in mapping said; a later good alias mends its port.
// Names are matched without regard to case.
struct BrokenAliasRow {
    const char* name;
    const char* aliases;
    const char* port;
    const char* path; // nullptr: an error of kind BadName, EINVAL, quoting the entry
    // Rows that resolve leave this and the entry at their defaults, since the test returns before
    // comparing them.
    AliasFault fault = AliasFault::NotAbsolutePath;
    const char* entry = ""; // the entry the error quotes
};
class BrokenAlias : public ::testing::TestWithParam<BrokenAliasRow> {};
TEST_P(BrokenAlias, NamesNoDeviceUntilMended) {
    const BrokenAliasRow& row = GetParam();
    PortAliases aliases;
    aliases.Parse(row.aliases, "LX40_PORTS");
    const ResolvedPort r = ResolvePort(row.port, aliases);
    if (row.path) {
        EXPECT_TRUE(r.error.ok()) << r.error.Describe();
        EXPECT_EQ(r.path, row.path);
        return;
    }
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.error.code, EINVAL);
    EXPECT_EQ(r.error.kind, CommErrorKind::BadName);
    EXPECT_EQ(r.error.nameFault, PortNameFault::BadAlias);
    EXPECT_EQ(r.error.alias.fault, row.fault);
    EXPECT_EQ(r.error.alias.entry, row.entry);
    EXPECT_NE(r.error.Describe().find(std::string(": ") + row.entry), std::string::npos)
        << r.error.Describe();
}
// The names become part of the test names, so they must be unique and free of blanks and
// punctuation. In the rows where an entry could mean any port, the one asked for has an earlier
// alias or a built-in device, and is refused all the same: "ports here" blocks COM33, otherwise
// /dev/ttyUSB0.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAlias,
    ::testing::Values(
        BrokenAliasRow{"RelativePath", "COM5=relative/x", "COM5", nullptr,
                       AliasFault::NotAbsolutePath, "COM5=relative/x"},
        BrokenAliasRow{"LaterBadAliasWins", "COM1=/dev/pts/9;COM1=dev/pts/9", "COM1", nullptr,
                       AliasFault::NotAbsolutePath, "COM1=dev/pts/9"},
        BrokenAliasRow{"NoPath", "COM1=", "COM1", nullptr, AliasFault::NotAbsolutePath, "COM1="},
        BrokenAliasRow{"LaterGoodAliasMends", "COM1=dev/pts/9;COM1=/dev/pts/9", "COM1",
                       "/dev/pts/9"},
        BrokenAliasRow{"OtherPortUntouched", "COM5=relative/x", "COM6", "/dev/ttyS5"},
        BrokenAliasRow{"NoEquals", "COM40", "COM40", nullptr, AliasFault::NotAssignment, "COM40"},
        BrokenAliasRow{"ColonForEquals", "COM40:/dev/pts/9", "COM40", nullptr,
                       AliasFault::NotAssignment, "COM40:/dev/pts/9"},
        BrokenAliasRow{"LowerCaseName", "com40=/dev/pts/9", "COM40", "/dev/pts/9"},
        BrokenAliasRow{"LowerCasePort", "COM40=/dev/pts/9", "com40", "/dev/pts/9"},
        BrokenAliasRow{"LowerCaseRelative", "cOm5=relative", "COM5", nullptr,
                       AliasFault::NotAbsolutePath, "cOm5=relative"},
        BrokenAliasRow{"LowerCaseNoEquals", "com40", "Com40", nullptr, AliasFault::NotAssignment,
                       "com40"},
        BrokenAliasRow{"LetterInTheNumber", "COM4O=/dev/pts/9", "COM4", nullptr,
                       AliasFault::NotPortName, "COM4O=/dev/pts/9"},
        BrokenAliasRow{"BlankInTheName", "CO M7=/dev/pts/9", "COM7", nullptr,
                       AliasFault::NotPortName, "CO M7=/dev/pts/9"},
        BrokenAliasRow{"NoNameCouldMeanAny", "=/dev/pts/9", "COM1", nullptr,
                       AliasFault::NotPortName, "=/dev/pts/9"},
        BrokenAliasRow{"NumberOutOfRangeCouldMeanAny", "COM2=/dev/pts/7;COM400=/dev/pts/9", "COM2",
                       nullptr, AliasFault::NotPortName, "COM400=/dev/pts/9"},
        BrokenAliasRow{"GarbageCouldMeanAny", "COM2=/dev/pts/7;ports here", "COM33", nullptr,
                       AliasFault::NotAssignment, "ports here"},
        BrokenAliasRow{"GoodAliasAfterGarbageStands", "junk;COM2=/dev/pts/7", "COM2",
                       "/dev/pts/7"}),
    [](const auto& info) { return std::string(info.param.name); });

// COM34 goes through the built-in map (34 - 33 = 1, ttyUSB1), COM200 through its alias alone, and
// an absolute path is returned as it stands.
INSTANTIATE_TEST_SUITE_P(
    Ports, ResolvePortTest,
    ::testing::Values(ResolveRow{"COM1", "/dev/ttyS0"}, ResolveRow{"COM2", "/dev/pts/7"},
                      ResolveRow{"COM34", "/dev/ttyUSB1"}, ResolveRow{"COM200", "/dev/ttyXR0"},
                      ResolveRow{"/dev/ttyUSB0", "/dev/ttyUSB0"},
                      ResolveRow{"", nullptr, PortNameFault::NoPort},
                      ResolveRow{"COM201", nullptr, PortNameFault::Unmapped},
                      ResolveRow{"COM0", nullptr, PortNameFault::NotPortName},
                      ResolveRow{"ttyUSB0", nullptr, PortNameFault::NotPortName},
                      ResolveRow{"/dev/tty\x01S0", nullptr, PortNameFault::NotDevicePath},
                      ResolveRow{"\\\\.\\COM3", nullptr, PortNameFault::NotPortName}));

} // namespace
} // namespace lx40
