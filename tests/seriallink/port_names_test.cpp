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
    if (!row.device) {
        EXPECT_FALSE(device);
        return;
    }
    ASSERT_TRUE(device);
    EXPECT_EQ(*device, row.device);
    EXPECT_EQ(ComNumberForTty(std::string(row.device).substr(5)), row.number);
}
INSTANTIATE_TEST_SUITE_P(
    Ranges, DeviceMapTest,
    ::testing::Values(DeviceRow{1, "/dev/ttyS0"}, DeviceRow{32, "/dev/ttyS31"},
                      DeviceRow{33, "/dev/ttyUSB0"}, DeviceRow{64, "/dev/ttyUSB31"},
                      DeviceRow{65, "/dev/ttyACM0"}, DeviceRow{97, "/dev/ttyAMA0"},
                      DeviceRow{129, "/dev/rfcomm0"}, DeviceRow{160, "/dev/rfcomm31"},
                      DeviceRow{161, nullptr}, DeviceRow{256, nullptr}));

TEST(ComNumberForTty, RejectsTtysWithoutANumber) {
    for (const char* tty :
         {"ttyS32", "ttyUSB40", "ttyS01", "tty0", "ttyS", "ttyXRUSB0", "ptmx", "ttySx"})
        EXPECT_FALSE(ComNumberForTty(tty)) << tty;
}

TEST(PortAliases, ParsesEntriesAndNotesBadOnes) {
    PortAliases a;
    a.Parse(" COM5=/dev/pts/3 ; COM03 = /dev/serial/by-id/usb-x ;;# comment;COM5=/dev/pts/9",
            "LX40_PORTS");
    a.Parse("COM0=/dev/x\nCOM257=/dev/x\nCOM7=relative\nCOM8\nCOM9=/dev/a\x01b\nCOM10=/dev/ok",
            "file");
    ASSERT_EQ(a.Entries().size(), 3u);
    EXPECT_EQ(a.Find(3)->path, "/dev/serial/by-id/usb-x");
    EXPECT_EQ(a.Find(5)->path, "/dev/pts/9"); // the later entry wins
    EXPECT_EQ(a.Find(10)->source, "file");
    EXPECT_EQ(a.Find(7), nullptr);
    EXPECT_EQ(a.Problems().size(), 5u);
}

TEST(PortAliases, EnvironmentOverridesTheFile) {
    const test::TempDir scratch;
    const std::string dir = scratch.path().string();
    const std::string folder = scratch.file("lx40");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    FILE* f = fopen((folder + "/ports").c_str(), "w");
    ASSERT_TRUE(f);
    fputs("# aliases\nCOM2=/dev/from-file\nCOM4=/dev/file-only\n", f);
    fclose(f);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    setenv("LX40_PORTS", "COM2=/dev/from-env", 1);
    const PortAliases a = PortAliases::FromEnvironment();
    unsetenv("LX40_PORTS");
    unsetenv("XDG_CONFIG_HOME");
    ASSERT_NE(a.Find(2), nullptr);
    EXPECT_EQ(a.Find(2)->path, "/dev/from-env");
    ASSERT_NE(a.Find(4), nullptr);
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
        EXPECT_EQ(r.error.code, ENOENT);
        EXPECT_EQ(r.error.kind, CommErrorKind::BadName);
        EXPECT_EQ(r.error.nameFault, GetParam().fault) << r.error.Describe();
    }
}
// A malformed alias makes its port name an error, whatever an earlier alias or the built-in
// mapping said; a later good alias mends it.
struct BrokenAliasRow {
    const char* aliases;
    const char* port;
    const char* path; // nullptr: an error of kind BadName, EINVAL, quoting the entry
};
class BrokenAlias : public ::testing::TestWithParam<BrokenAliasRow> {};
TEST_P(BrokenAlias, NamesNoDeviceUntilMended) {
    PortAliases aliases;
    aliases.Parse(GetParam().aliases, "LX40_PORTS");
    const ResolvedPort r = ResolvePort(GetParam().port, aliases);
    if (GetParam().path) {
        EXPECT_TRUE(r.error.ok()) << r.error.Describe();
        EXPECT_EQ(r.path, GetParam().path);
        return;
    }
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(r.error.code, EINVAL);
    EXPECT_EQ(r.error.kind, CommErrorKind::BadName);
    EXPECT_EQ(r.error.nameFault, PortNameFault::BadAlias);
    EXPECT_EQ(r.error.alias.fault, AliasFault::NotAbsolutePath);
    EXPECT_NE(r.error.alias.entry.find("COM"), std::string::npos) << r.error.alias.entry;
    EXPECT_NE(r.error.Describe().find("not an absolute device path: COM"), std::string::npos)
        << r.error.Describe();
}
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAlias,
    ::testing::Values(BrokenAliasRow{"COM5=relative/x", "COM5", nullptr},
                      BrokenAliasRow{"COM1=/dev/pts/9;COM1=dev/pts/9", "COM1", nullptr},
                      BrokenAliasRow{"COM1=", "COM1", nullptr},
                      BrokenAliasRow{"COM1=dev/pts/9;COM1=/dev/pts/9", "COM1", "/dev/pts/9"},
                      BrokenAliasRow{"COM5=relative/x", "COM6", "/dev/ttyS5"}));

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
