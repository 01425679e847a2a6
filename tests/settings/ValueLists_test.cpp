#include "settings/ValueLists.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

struct ItemCase {
    int index;
    const char* text;
};

class CharacterListItem : public ::testing::TestWithParam<ItemCase> {};

TEST_P(CharacterListItem, ReadsAsListed) {
    ASSERT_EQ(characterList().size(), 127u);
    EXPECT_EQ(characterList()[GetParam().index], GetParam().text);
}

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
    EXPECT_EQ(frameFormats()[7], "8N2");
    EXPECT_EQ(frameFormats()[10], "7E1");
    EXPECT_EQ(frameFormats()[23], "8O2");
    ASSERT_EQ(cutCounts().size(), 21u);
    EXPECT_EQ(cutCounts()[0], "0 (nincs levágás)");
    EXPECT_EQ(cutCounts()[20], "20");
    EXPECT_EQ(fonts(), (std::vector<std::string>{"Széles (5 karakter)", "Vékony (5 karakter)",
                                                 "Keskeny (6 karakter)"}));
    ASSERT_EQ(brightness().size(), 7u);
    EXPECT_EQ(brightness()[1], "Automatikus (közepes)");
    EXPECT_EQ(brightness()[6], "100%");
    EXPECT_EQ(decimalPoints(),
              (std::vector<std::string>{"0 - Nincs", "0.0", "0.00", "0.000", "0.0000"}));
    ASSERT_EQ(clockModes().size(), 4u);
    EXPECT_EQ(clockModes()[3], "Megjelenítés 0 tömegnél, és kikapcsolt állapotban is");
    ASSERT_EQ(displayVersions().size(), 2u);
    EXPECT_EQ(displayVersions()[1], "2. új verzió (~2024-) és az összes rádiós");
}

struct IndexCase {
    int requested;
    int count;
    int dropDown;
    int radio;
};

class IndexRule : public ::testing::TestWithParam<IndexCase> {};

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
    EXPECT_EQ(itemText(baudRates(), 7), "19200");
    EXPECT_EQ(itemText(baudRates(), -1), "");
    EXPECT_EQ(itemText(baudRates(), 11), "");
}

// A record's control characters read as the list names them; a space (listed as "SPACE"),
// printable and high bytes stay as they came.
TEST(ValueLists, RecordsNameTheirControlCharacters) {
    EXPECT_EQ(withControlNames("\x02ST, 12.5kg\r\n"), "<STX>ST, 12.5kg<CR><LF>");
    EXPECT_EQ(withControlNames(std::string_view("\0\x1f\x7f\xe9", 4)), "<NUL><US>\x7f\xe9");
    EXPECT_EQ(withControlNames(""), "");
}

} // namespace
} // namespace lx40
