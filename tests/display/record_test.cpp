// Reading the scale's records under the settings: terminator, mandatory character, cutting,
// zeros, decimal point, error character and the 5 or 6 places.
#include "display/ScaleRecord.h"
#include "settings/Cp1250.h"

#include <gtest/gtest.h>

using namespace lx40;

namespace {

struct RecordCase {
    const char* name;
    std::string record; // terminator included
    // An empty {} in a row means the defaults, where '\r' is both terminator and mandatory
    // character, so the terminator alone satisfies the mandatory check.
    DisplaySettings settings;
    std::string shown;  // "" when not valid
    std::string reason; // a part of the reason when not valid
};

// Takes a plain function pointer, so a row's lambda must not capture anything. Settings the lambda
// leaves alone keep their defaults.
DisplaySettings with(void (*change)(DisplaySettings&)) {
    DisplaySettings s;
    change(s);
    return s;
}

class Records : public testing::TestWithParam<RecordCase> {};

TEST_P(Records, ShowWhatTheSettingsSay) {
    const RecordCase& c = GetParam();
    const RecordReading r = readRecord(c.settings, c.record);
    // An empty expected text selects the failing branch, so a row cannot ask for a valid record
    // that shows nothing.
    if (c.shown.empty()) {
        EXPECT_FALSE(r.valid);
        EXPECT_NE(r.fault.Describe().find(c.reason), std::string::npos) << r.fault.Describe();
    } else {
        EXPECT_TRUE(r.valid) << r.fault.Describe();
        // The reading is in code page 1250 and the table in UTF-8, so it is converted before
        // comparing.
        EXPECT_EQ(cp1250ToUtf8(r.shown()), c.shown);
        // The decimal point takes no cell of its own: "123.45" is six characters on five places.
        EXPECT_EQ(static_cast<int>(r.cells.size()), displayPlaces(c.settings));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Records,
    testing::Values(
        RecordCase{"plain", "1234\r", {}, " 1234", ""},
        RecordCase{"blanks_and_sign", "  -12 \r", {}, "  -12", ""},
        RecordCase{"zeros_kept_without_nm", "00123\r", {}, "00123", ""},
        RecordCase{"zeros_suppressed", "000123\r", with([](DisplaySettings& s) { s.nm = true; }),
                   "  123", ""},
        RecordCase{"all_zeros_leave_one", "000000\r", with([](DisplaySettings& s) { s.nm = true; }),
                   "    0", ""},
        RecordCase{"zero_before_point_kept", "000012\r", with([](DisplaySettings& s) {
                       // With two decimals "000012" is 0000.12. Suppression stops at the last zero
                       // before the point, which leaves "0.12", and two blanks fill the five
                       // places.
                       s.nm = true;
                       s.tp = 2;
                   }),
                   "  0.12", ""},
        RecordCase{"point_two_places", "12345\r", with([](DisplaySettings& s) { s.tp = 2; }),
                   "123.45", ""},
        RecordCase{"scale_point_gives_way", "12.345\r", with([](DisplaySettings& s) { s.tp = 1; }),
                   "1234.5", ""},
        RecordCase{"short_value_padded_to_point", "5\r", with([](DisplaySettings& s) { s.tp = 2; }),
                   "  0.05", ""},
        RecordCase{"cut_front_and_back", "ST,GS,+001.5kg\r\n", with([](DisplaySettings& s) {
                       // With '\n' as terminator the '\r' is an ordinary character, so the three
                       // cut from the back are "kg\r". Cutting "ST,GS," from the front leaves
                       // "+001.5", which is shown without its plus sign and leading zeros.
                       s.tm = '\n';
                       s.kr = '\n';
                       s.le = 6;
                       s.lh = 3;
                       s.nm = true;
                       s.tp = 1;
                   }),
                   "   1.5", ""},
        RecordCase{"narrow_font_six_places", "123456\r", with([](DisplaySettings& s) { s.bt = 2; }),
                   "123456", ""},
        RecordCase{"mandatory_inside", "=0042k\r", with([](DisplaySettings& s) {
                       // The mandatory 'k' is also the character cut from the back. The record is
                       // valid only if the check looks at it before cutting.
                       s.kr = 'k';
                       s.le = 1;
                       s.lh = 1;
                   }),
                   " 0042", ""},
        RecordCase{"error_character", "OL r\r", {}, "ERROR", ""},
        RecordCase{"error_text_six_on_five", "?\r", with([](DisplaySettings& s) {
                       // The error text has six characters and the default font five places, so
                       // its last character is dropped. A weight that is too long is refused
                       // instead, as the row with "123456" shows.
                       s.hk = '?';
                       s.ht = "TÚLTER";
                   }),
                   "TÚLTE", ""},
        RecordCase{"no_mandatory", "1234\r", with([](DisplaySettings& s) { s.kr = 'k'; }), "",
                   "no mandatory character"},
        RecordCase{"no_terminator", "1234", {}, "", "terminating character"},
        RecordCase{
            "too_long_for_five", "123456\r", {}, "", "6 characters (\"123456\") do not fit in 5"},
        RecordCase{"cut_away", "12\r", with([](DisplaySettings& s) {
                       // One character cut from each end uses up "12", and that is a fault, not a
                       // blank display.
                       s.le = 1;
                       s.lh = 1;
                   }),
                   "", "nothing is left"},
        RecordCase{"blanks_only", "    \r", {}, "", "only blanks"}),
    [](const testing::TestParamInfo<RecordCase>& i) { return std::string(i.param.name); });

// Both flags follow the value after the point is set, not the digits: "1200" counts as twelve
// hundred without decimals, but with one decimal it takes "12000". Leading zeros do not matter, a
// minus sign does.
TEST(Records, ZeroAndTwelveHundredAreRecognisedWhateverThePoint) {
    DisplaySettings s;
    s.nm = true;
    EXPECT_TRUE(readRecord(s, "0000\r").zero);
    EXPECT_FALSE(readRecord(s, "0001\r").zero);
    EXPECT_TRUE(readRecord(s, "01200\r").twelveHundred);
    EXPECT_FALSE(readRecord(s, "-1200\r").twelveHundred);
    s.tp = 1;
    EXPECT_TRUE(readRecord(s, "12000\r").twelveHundred); // 1200.0
    EXPECT_FALSE(readRecord(s, "1200\r").twelveHundred); // 120.0
}

} // namespace

#include "display/DotFont.h"

TEST(DotFont, DigitsLettersAndAccentsHavePatterns) {
    using lx40::dotGlyph;
    // A value-initialised glyph has no dot lit. It stands for a missing pattern in the loop, and
    // is the expected result for the blank and for control codes.
    const lx40::DotGlyph dark{};
    for (unsigned char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-:?"))
        EXPECT_NE(dotGlyph(c), dark) << c;
    // Lower case shares the capital's pattern, and the accented letters below share that of their
    // base letter.
    EXPECT_EQ(dotGlyph('k'), dotGlyph('K'));
    EXPECT_EQ(dotGlyph(0xD5), dotGlyph('O')); // Ő in code page 1250
    EXPECT_EQ(dotGlyph(0xC1), dotGlyph('A')); // Á
    EXPECT_EQ(dotGlyph(' '), dark);
    EXPECT_EQ(dotGlyph(0x01), dark);
    // The checks above only compare glyphs with each other or with the dark one; this one pins the
    // exact bytes of a pattern, so a change in row order or bit layout is noticed.
    EXPECT_EQ(dotGlyph('8'), (lx40::DotGlyph{0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}));
}
