/*
 * Checks the text packets sent to the display: the settings packet, two fixed ones and the clock
 * packet. Each settings case starts from the defaults, applies its change and calls
 * buildSettingsPacket, which gives either the finished bytes or an error with an empty packet.
 * Accepted cases are compared byte for byte. Refused ones must report the right kind of error and,
 * for a value outside its list, the field, the value and the last valid index.
 */
#include "settings/SettingsPacket.h"

#include <functional>
#include <gtest/gtest.h>

namespace lx40 {
namespace {

struct PacketCase {
    const char* name;
    std::function<void(DisplaySettings&)> change;
    const char* packet;
};

void PrintTo(const PacketCase& c, std::ostream* os) {
    *os << c.name;
}

class Packet : public ::testing::TestWithParam<PacketCase> {};

TEST_P(Packet, IsBuiltFromTheFields) {
    DisplaySettings s;
    GetParam().change(s);
    const PacketResult r = buildSettingsPacket(s);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.error);
    EXPECT_EQ(r.packet, GetParam().packet);
    // The packet is a single line: neither a carriage return nor a line feed may get into it from
    // a field.
    EXPECT_EQ(r.packet.find_first_of("\r\n"), std::string::npos);
}

// A packet is <, then fourteen values with a comma after each, then >. With the defaults, baud
// index 5 goes out as 9600, terminator 13 as its number and au as 1. An empty error text still
// keeps its comma, so the fields after it do not move. Text goes out in code page 1250, where Á is
// the single byte C1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Packet,
    ::testing::Values(PacketCase{"Defaults", [](DisplaySettings&) {},
                                 "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,0,>"},
                      PacketCase{"FullExample",
                                 [](DisplaySettings& s) {
                                     // The assignments are not in packet order, so the expected
                                     // text shows that the order comes from the field table: tm is
                                     // set first and goes out third.
                                     s.tm = 10;
                                     s.kr = 107;
                                     s.bd = 7;
                                     s.pr = 10;
                                     s.fe = 6;
                                     s.le = 2;
                                     s.lh = 3;
                                     s.tp = 2;
                                     s.bt = 2;
                                     s.hk = 63;
                                     s.ht = "HIBA";
                                     s.au = false;
                                     s.ora = 3;
                                     s.nm = true;
                                 },
                                 "<,19200,10,10,107,6,2,3,2,2,63,HIBA,0,3,1,>"},
                      PacketCase{"EmptyErrorText", [](DisplaySettings& s) { s.ht = ""; },
                                 "<,9600,3,13,13,0,0,0,0,0,114,,1,0,0,>"},
                      PacketCase{"CommaAsErrorCharacterIsSentAsItsCode",
                                 [](DisplaySettings& s) { s.hk = 44; },
                                 "<,9600,3,13,13,0,0,0,0,0,44,ERROR,1,0,0,>"},
                      PacketCase{"Longest",
                                 [](DisplaySettings& s) {
                                     // Each list field gets its last index, the same limits that
                                     // the out-of-list rows below report.
                                     s.bd = 10;
                                     s.pr = 23;
                                     s.tm = s.kr = s.hk = 126;
                                     s.fe = 6;
                                     s.le = s.lh = 20;
                                     s.tp = 4;
                                     s.bt = 2;
                                     s.ht = "ABCDEF";
                                     s.ora = 3;
                                     s.nm = true;
                                 },
                                 "<,57600,23,126,126,6,20,20,4,2,126,ABCDEF,1,3,1,>"},
                      PacketCase{"ErrorTextGoesOutInCodePage1250",
                                 [](DisplaySettings& s) { s.ht = "HIBÁ"; },
                                 "<,9600,3,13,13,0,0,0,0,0,114,HIB\xC1,1,0,0,>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Packet, DefaultPacketHas42CharactersAndLongestHas49) {
    // The framing takes 3 characters, the commas 14 and the default values 25, which makes 42.
    EXPECT_EQ(buildSettingsPacket(DisplaySettings{}).packet.size(), 42u);
    DisplaySettings s;
    s.bd = 10;
    s.pr = 23;
    s.tm = s.kr = s.hk = 126;
    s.fe = 6;
    s.le = s.lh = 20;
    s.tp = 4;
    s.bt = 2;
    s.ht = "ABCDEF";
    s.ora = 3;
    // The values now take 32 characters, six of them error text, so 3 + 14 + 32 gives 49. nm is
    // left out because 0 and 1 are equally long.
    EXPECT_EQ(buildSettingsPacket(s).packet.size(), 49u);
}

struct RefusalCase {
    const char* name;
    std::function<void(DisplaySettings&)> change;
    PacketError error;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class PacketRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PacketRefusal, GivesNoPacket) {
    DisplaySettings s;
    GetParam().change(s);
    const PacketResult r = buildSettingsPacket(s);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, GetParam().error);
    // No half-built packet may be left behind, so a caller that overlooks the error has nothing to
    // send.
    EXPECT_TRUE(r.packet.empty());
}

// Code 44 is the comma that separates the fields. It is refused for tm and kr, though hk may have
// it, as the accepted cases show. In the error text a comma would shift the fields after it: A,B
// would be read as two values. The NUL case gives its length of 3, or the text would end after A.
// Text that code page 1250 cannot hold has an error of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, PacketRefusal,
    ::testing::Values(
        RefusalCase{"CommaTerminator", [](DisplaySettings& s) { s.tm = 44; }, PacketError::Comma},
        RefusalCase{"CommaMandatory", [](DisplaySettings& s) { s.kr = 44; }, PacketError::Comma},
        // the error text may not carry the packet's framing or control characters
        RefusalCase{"CommaInErrorTextFromAFile", [](DisplaySettings& s) { s.ht = "A,B"; },
                    PacketError::ErrorText},
        RefusalCase{"OpeningMark", [](DisplaySettings& s) { s.ht = "<A"; }, PacketError::ErrorText},
        RefusalCase{"ClosingMark", [](DisplaySettings& s) { s.ht = "A>"; }, PacketError::ErrorText},
        RefusalCase{"CarriageReturn", [](DisplaySettings& s) { s.ht = "A\rB"; },
                    PacketError::ErrorText},
        RefusalCase{"LineFeed", [](DisplaySettings& s) { s.ht = "\n"; }, PacketError::ErrorText},
        RefusalCase{"Nul", [](DisplaySettings& s) { s.ht = std::string("A\0B", 3); },
                    PacketError::ErrorText},
        RefusalCase{"Escape", [](DisplaySettings& s) { s.ht = "\x1B[2J"; }, PacketError::ErrorText},
        RefusalCase{"Delete", [](DisplaySettings& s) { s.ht = "A\x7F"; }, PacketError::ErrorText},
        RefusalCase{"C1Control", [](DisplaySettings& s) { s.ht = "A\xC2\x81"; },
                    PacketError::ErrorText},
        RefusalCase{"ErrorTextOutsideTheCodePage", [](DisplaySettings& s) { s.ht = "ЖЖ"; },
                    PacketError::Unencodable}),
    [](const auto& info) { return std::string(info.param.name); });

// A list field without an item of its list (no selection, as a settings file with an
// out-of-range value gives, or a value beyond the list) is refused naming the field and its
// value, and every field is checked: the display takes no such packet.
struct ListRow {
    const char* name;
    std::function<void(DisplaySettings&)> change;
    const char* field;
    int value;
    // Highest valid index of the field's list, so the valid range is 0 to last: 10 for the eleven
    // baud rates.
    int last;
};
class PacketOutsideList : public ::testing::TestWithParam<ListRow> {};

TEST_P(PacketOutsideList, IsRefusedNamingTheFieldAndItsValue) {
    DisplaySettings s;
    GetParam().change(s);
    const PacketResult r = buildSettingsPacket(s);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, PacketError::NotInList);
    EXPECT_TRUE(r.packet.empty());
    // The name is the packet's key, so the clock field is reported as ora and not as or, its key
    // in the settings file.
    EXPECT_EQ(r.field, GetParam().field);
    EXPECT_EQ(r.value, GetParam().value);
    EXPECT_EQ(r.last, GetParam().last);
}

// Each row but the last spoils a single field of otherwise valid defaults, so the error can only
// come from that field. The values lie just outside the range, either -1 or one past the last
// index, as 127 for tm where 126 is the last.
INSTANTIATE_TEST_SUITE_P(
    Fields, PacketOutsideList,
    ::testing::Values(
        ListRow{"NoBaudSelection", [](DisplaySettings& s) { s.bd = -1; }, "bd", -1, 10},
        ListRow{"BaudBeyondList", [](DisplaySettings& s) { s.bd = 11; }, "bd", 11, 10},
        ListRow{"Frame", [](DisplaySettings& s) { s.pr = -1; }, "pr", -1, 23},
        ListRow{"Terminator", [](DisplaySettings& s) { s.tm = 127; }, "tm", 127, 126},
        ListRow{"Mandatory", [](DisplaySettings& s) { s.kr = -1; }, "kr", -1, 126},
        ListRow{"Brightness", [](DisplaySettings& s) { s.fe = 7; }, "fe", 7, 6},
        ListRow{"CutFront", [](DisplaySettings& s) { s.le = -1; }, "le", -1, 20},
        ListRow{"CutBack", [](DisplaySettings& s) { s.lh = 21; }, "lh", 21, 20},
        ListRow{"DecimalPoint", [](DisplaySettings& s) { s.tp = -1; }, "tp", -1, 4},
        ListRow{"Font", [](DisplaySettings& s) { s.bt = 3; }, "bt", 3, 2},
        ListRow{"ErrorCharacter", [](DisplaySettings& s) { s.hk = -1; }, "hk", -1, 126},
        ListRow{"Clock", [](DisplaySettings& s) { s.ora = -1; }, "ora", -1, 3},
        // several: the first in packet order is named
        ListRow{"FirstInPacketOrder",
                [](DisplaySettings& s) {
                    // Set in another order than the packet's. pr stands at position 1, before tm
                    // at 2 and ora at 12, so pr is the one named.
                    s.ora = -1;
                    s.pr = -1;
                    s.tm = -1;
                },
                "pr", -1, 23}),
    [](const auto& info) { return std::string(info.param.name); });

// Neither constant comes from the field table, so they are pinned here character by character. The
// test packet carries < as content, which the error text of a settings packet may not.
TEST(Packet, FixedPackets) {
    EXPECT_EQ(kEmptyPacket, "<>");
    EXPECT_EQ(kDisplayTestPacket, "<,<<>");
}

struct ClockRow {
    int hour, minute;
    // Empty when the time is out of range and no packet may be built.
    const char* packet;
};
class ClockPacket : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ClockPacket, HourWithoutLeadingZeroMinuteWithTwoDigits) {
    EXPECT_EQ(clockPacket(GetParam().hour, GetParam().minute), GetParam().packet);
}

// Covers both ends of the ranges, 0 to 23 for the hour and 0 to 59 for the minute, and the first
// value beyond each end. Only the minute is padded: 7 hours 5 minutes gives 7,05.
INSTANTIATE_TEST_SUITE_P(Times, ClockPacket,
                         ::testing::Values(ClockRow{0, 7, "<,H,0,07,>"},
                                           ClockRow{7, 5, "<,H,7,05,>"},
                                           ClockRow{12, 0, "<,H,12,00,>"},
                                           ClockRow{23, 59, "<,H,23,59,>"}, ClockRow{24, 0, ""},
                                           ClockRow{-1, 0, ""}, ClockRow{0, 60, ""},
                                           ClockRow{0, -1, ""}));

} // namespace
} // namespace lx40
