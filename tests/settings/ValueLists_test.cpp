/*
 * Pins the fixed lists offered for a setting, and the two rules that turn a stored number into a
 * selection. Each item's position is part of the contract, so the tests check sizes together with
 * chosen entries, at the ends and at places where the wording changes. Three tables drive
 * parameterized tests, one for character names, one for item texts across the lists and one for
 * indexes outside a list. The remaining tests cover list order, the empty text of no selection,
 * and the naming of control characters inside a record.
 */
#include "settings/ValueLists.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

// The index is also the character's code, so index 44 has to read as a comma and 107 as k.
struct ItemCase {
    int index;
    const char* text;
};

class CharacterListItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(CharacterListItem, ReadsAsListed) {
    // The assertion ends the test if the size is wrong, so the lookup below can't run past the end
    // of a shorter list.
    ASSERT_EQ(characterList().size(), 127u);
    EXPECT_EQ(characterList()[GetParam().index], GetParam().text);
}

// The rows sit on both sides of each change of form: codes 0 to 32 are shown as number and name,
// while 33 to 126 are the character itself. With 127 items the last index is 126, the tilde.
INSTANTIATE_TEST_SUITE_P(Items, CharacterListItem,
                         ::testing::Values(ItemCase{0, "#0 (NUL)"}, ItemCase{9, "#9 (TAB)"},
                                           ItemCase{10, "#10 (LF)"}, ItemCase{13, "#13 (CR)"},
                                           ItemCase{27, "#27 (ESC)"}, ItemCase{31, "#31 (US)"},
                                           ItemCase{32, "#32 (SPACE)"}, ItemCase{33, "!"},
                                           ItemCase{44, ","}, ItemCase{63, "?"}, ItemCase{107, "k"},
                                           ItemCase{114, "r"}, ItemCase{126, "~"}));

TEST(ValueLists, SizesAndOrderOfTheListsThatReachThePacket) {
    ASSERT_EQ(baudRates().size(), 11u);
    EXPECT_EQ(baudRates()[5], "9600");
    EXPECT_EQ(baudRates()[10], "57600");
    ASSERT_EQ(frameFormats().size(), 24u);
    // index = 8 * parity + 4 * (stop bits - 1) + (data bits - 5)
    EXPECT_EQ(frameFormats()[3], "8N1");
    // By the formula above, 8 * 0 + 4 * (2 - 1) + (8 - 5) = 7, which is no parity, two stop bits
    // and eight data bits.
    EXPECT_EQ(frameFormats()[7], "8N2");
    // Even parity counts as 1, so 8 * 1 + 4 * 0 + (7 - 5) = 10.
    EXPECT_EQ(frameFormats()[10], "7E1");
    // Odd parity counts as 2, so 8 * 2 + 4 * 1 + 3 = 23, the last of the 24 entries.
    EXPECT_EQ(frameFormats()[23], "8O2");
    EXPECT_EQ(listSize(ValueList::BaudRate), 11);
    EXPECT_EQ(listSize(ValueList::FrameFormat), 24);
    EXPECT_EQ(listSize(ValueList::Character), 127);
}

struct PlainItemCase {
    ValueList list;
    int size;
    int index;
    const char* text; // "" for an item named in words, or none
};

class PlainItem : public ::testing::TestWithParam<PlainItemCase> {};

// The items that read the same in every language; those named in words are each front end's.
TEST_P(PlainItem, ReadsAsTheControlsShowIt) {
    const PlainItemCase& c = GetParam();
    EXPECT_EQ(listSize(c.list), c.size);
    EXPECT_EQ(plainItemText(c.list, c.index), c.text);
    // An empty text has two meanings, and this check separates them. CutCount 0 is empty and
    // inside the list, so it is a named item; CutCount 21 is empty because it lies past the end,
    // so it is not.
    EXPECT_EQ(isNamedItem(c.list, c.index),
              std::string_view(c.text).empty() && c.index >= 0 && c.index < c.size);
}

INSTANTIATE_TEST_SUITE_P(Items, PlainItem,
                         ::testing::Values(PlainItemCase{ValueList::BaudRate, 11, 5, "9600"},
                                           PlainItemCase{ValueList::FrameFormat, 24, 10, "7E1"},
                                           PlainItemCase{ValueList::Character, 127, 13, "#13 (CR)"},
                                           PlainItemCase{ValueList::CutCount, 21, 0, ""},
                                           PlainItemCase{ValueList::CutCount, 21, 1, "1"},
                                           PlainItemCase{ValueList::CutCount, 21, 20, "20"},
                                           PlainItemCase{ValueList::CutCount, 21, 21, ""},
                                           PlainItemCase{ValueList::Font, 3, 2, ""},
                                           PlainItemCase{ValueList::Brightness, 7, 2, ""},
                                           PlainItemCase{ValueList::Brightness, 7, 3, "25%"},
                                           PlainItemCase{ValueList::Brightness, 7, 6, "100%"},
                                           PlainItemCase{ValueList::DecimalPoint, 5, 0, ""},
                                           PlainItemCase{ValueList::DecimalPoint, 5, 1, "0.0"},
                                           PlainItemCase{ValueList::DecimalPoint, 5, 4, "0.0000"},
                                           PlainItemCase{ValueList::ClockMode, 4, 3, ""},
                                           PlainItemCase{ValueList::DisplayVersion, 2, 1, ""},
                                           PlainItemCase{ValueList::DisplayVersion, 2, -1, ""}));

struct IndexCase {
    int requested;
    int count;
    int dropDown;
    int radio;
};

class IndexRule : public ::testing::TestWithParam<IndexCase> {};

// With four items, a request for 7 leaves a drop-down with no selection (-1) but puts a radio
// group on its last button (3). Negative requests give -1 in both, so the radio rule clamps at the
// upper end only.
TEST_P(IndexRule, DropDownTakesOutsideAsNoneRadioClamps) {
    const IndexCase& c = GetParam();
    EXPECT_EQ(dropDownIndex(c.requested, c.count), c.dropDown);
    EXPECT_EQ(radioIndex(c.requested, c.count), c.radio);
}

INSTANTIATE_TEST_SUITE_P(Rules, IndexRule,
                         ::testing::Values(IndexCase{0, 4, 0, 0}, IndexCase{3, 4, 3, 3},
                                           IndexCase{4, 4, -1, 3}, IndexCase{7, 4, -1, 3},
                                           IndexCase{99, 11, -1, 10}, IndexCase{-1, 4, -1, -1},
                                           IndexCase{-5, 2, -1, -1},
                                           IndexCase{2147483647, 2, -1, 1}));

TEST(ValueLists, ItemTextIsEmptyForNoSelection) {
    EXPECT_EQ(plainItemText(ValueList::BaudRate, 7), "19200");
    EXPECT_EQ(plainItemText(ValueList::BaudRate, -1), "");
    // The eleven rates end at index 10, so 11 is the first position past the list.
    EXPECT_EQ(plainItemText(ValueList::BaudRate, 11), "");
}

// A record's control characters read as the list names them; a space (listed as "SPACE"),
// printable and high bytes stay as they came.
TEST(ValueLists, RecordsNameTheirControlCharacters) {
    EXPECT_EQ(withControlNames("\x02ST, 12.5kg\r\n"), "<STX>ST, 12.5kg<CR><LF>");
    // The explicit length of 4 is needed because the text starts with a NUL, where a view built
    // from the bare literal would end. Bytes 7F and E9 come through unchanged.
    EXPECT_EQ(withControlNames(std::string_view("\0\x1f\x7f\xe9", 4)), "<NUL><US>\x7f\xe9");
    EXPECT_EQ(withControlNames(""), "");
}

} // namespace
} // namespace lx40
