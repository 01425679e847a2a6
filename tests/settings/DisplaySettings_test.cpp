/*
 * Pins the default settings, what resetting and comparing them does, and how text typed for the ht
 * field is filtered. A fresh DisplaySettings serves as the reference that reset and edited records
 * are compared with. The filter is tried one character at a time through htFilterChar and on whole
 * texts through htNormalize.
 */
#include "settings/DisplaySettings.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace lx40 {
namespace {

TEST(DisplaySettings, DefaultsAreTheDocumentedValues) {
    const DisplaySettings s;
    EXPECT_EQ(s.bd, 5);
    EXPECT_EQ(s.pr, 3);
    EXPECT_EQ(s.tm, 13);
    EXPECT_EQ(s.kr, 13);
    EXPECT_EQ(s.le, 0);
    EXPECT_EQ(s.lh, 0);
    EXPECT_FALSE(s.nm);
    EXPECT_EQ(s.bt, 0);
    EXPECT_EQ(s.fe, 0);
    EXPECT_EQ(s.tp, 0);
    EXPECT_TRUE(s.au);
    EXPECT_EQ(s.hk, 114);
    EXPECT_EQ(s.ht, "ERROR");
    EXPECT_EQ(s.ora, 0);
    EXPECT_EQ(s.verziogroup, 1);
    EXPECT_EQ(s.merlegnev, "Mérleg");
    EXPECT_EQ(s.leiras, "");
    EXPECT_EQ(s.Comport_up, "COM1");
}

TEST(DisplaySettings, ApplyDefaultsKeepsThePortAndEmptiesTheDescription) {
    DisplaySettings s;
    // Each value set here differs from its default, so a field that applyDefaults skipped would
    // make the final comparison fail.
    s.bd = -1;
    s.tm = 44;
    s.ht = "X";
    s.au = false;
    s.nm = true;
    s.ora = 3;
    s.verziogroup = 0;
    s.merlegnev = "Híd";
    s.leiras = "a\r\nb";
    s.Comport_up = "COM7";
    applyDefaults(s);
    // Only the port survives a reset, so the expected record is a fresh one with COM7 put back.
    DisplaySettings expected;
    expected.Comport_up = "COM7";
    EXPECT_EQ(s, expected);
}

TEST(DisplaySettings, AnyFieldThatDiffersIsAChange) {
    const DisplaySettings kept;
    // Guards against a comparison that reports a change for equal records.
    EXPECT_FALSE(settingsChanged(kept, kept));
    const std::vector<std::function<void(DisplaySettings&)>> edits = {
        [](DisplaySettings& s) { s.bd = 0; },
        [](DisplaySettings& s) { s.tm = -1; },
        [](DisplaySettings& s) { s.nm = true; },
        [](DisplaySettings& s) { s.ht = "HIBA"; },
        [](DisplaySettings& s) { s.ora = 3; },
        [](DisplaySettings& s) { s.leiras = "x"; },
        [](DisplaySettings& s) { s.Comport_up = "COM3"; },
    };
    for (const auto& edit : edits) {
        // Each edit gets its own copy, so one differing field must be enough. If edits piled up, a
        // field the comparison ignores would hide behind an earlier one.
        DisplaySettings shown = kept;
        edit(shown);
        EXPECT_TRUE(settingsChanged(shown, kept));
    }
}

TEST(DisplaySettings, CopyTerminatorToMandatory) {
    DisplaySettings s;
    s.tm = 10;
    s.kr = 13;
    copyTerminatorToMandatory(s);
    EXPECT_EQ(s.kr, 10);
    // -1 is copied like any other value; kr must not stay at 10.
    s.tm = -1;
    copyTerminatorToMandatory(s);
    EXPECT_EQ(s.kr, -1);
}

struct HtKeyCase {
    const char* current;
    const char* typed;
    // What the key press yields: the character in upper case where it has one, or an empty string
    // when it is refused.
    const char* result;
};

class HtKey : public ::testing::TestWithParam<HtKeyCase> {};

TEST_P(HtKey, FiltersOneTypedCharacter) {
    EXPECT_EQ(htFilterChar(GetParam().current, GetParam().typed), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HtKey,
    ::testing::Values(HtKeyCase{"", "a", "A"}, HtKeyCase{"A", ",", ""}, HtKeyCase{"A", "b", "B"},
                      HtKeyCase{"A", "<", ""}, HtKeyCase{"A", ">", ""},
                      HtKeyCase{"", "7", "7"}, HtKeyCase{"", "-", "-"}, HtKeyCase{"", "ő", "Ő"},
                      HtKeyCase{"", "á", "Á"}, HtKeyCase{"", "ž", "Ž"}, HtKeyCase{"", "ľ", "Ľ"},
                      HtKeyCase{"", "ß", "ß"}, HtKeyCase{"ABCDE", "f", "F"},
                      HtKeyCase{"ABCDEF", "g", ""}, HtKeyCase{"ÁÉÍÓÖŐ", "x", ""},
                      HtKeyCase{"", "\t", ""}, HtKeyCase{"", "\xc2\x81", ""}, // C1 control
                      HtKeyCase{"", "ж", ""},      // not in the code page
                      HtKeyCase{"", "ab", ""},     // not one character
                      HtKeyCase{"", "\xff", ""})); // malformed

TEST(HtKey, TypingAWholeText) {
    // A refused character is skipped without ending the text, so b still follows A.
    EXPECT_EQ(htNormalize("a,b"), "AB");
    // Six characters fit and the seventh, x, is dropped. HIBÁS! takes 7 bytes in UTF-8, so the
    // limit counts characters and not bytes.
    EXPECT_EQ(htNormalize("hibás!x"), "HIBÁS!");
    EXPECT_EQ(htNormalize(",,,"), "");
    EXPECT_EQ(htNormalize("<hiba>"), "HIBA");
    EXPECT_EQ(htNormalize("Ж1"), "1");
}

} // namespace
} // namespace lx40
