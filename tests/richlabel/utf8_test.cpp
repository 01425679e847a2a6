/*
 * Checks UTF-8 conversion both ways: malformed bytes fail the whole decode, while an unpaired
 * surrogate is replaced on encoding.
 */
#include "richlabel/Utf8.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

struct BadUtf8Case {
    // Ends the generated test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string bytes;
};

class BadUtf8Test : public ::testing::TestWithParam<BadUtf8Case> {};

TEST_P(BadUtf8Test, DecodesToNothing) {
    EXPECT_FALSE(DecodeUtf8(GetParam().bytes).has_value());
}

// By their bits alone, C0 AF would give 0x2F, ED A0 80 0xD800, and F4 90 80 80 0x110000, one past
// the last code point.
INSTANTIATE_TEST_SUITE_P(Utf8, BadUtf8Test,
                         ::testing::Values(BadUtf8Case{"LoneLeadAtEnd", "abc\xC3"},
                                           BadUtf8Case{"BadContinuation", "\xC3\x41"},
                                           BadUtf8Case{"ContinuationAsLead", "\x80"},
                                           BadUtf8Case{"CutThreeByte", "\xE2\x82"},
                                           BadUtf8Case{"Overlong", "\xC0\xAF"},
                                           BadUtf8Case{"Surrogate", "\xED\xA0\x80"},
                                           BadUtf8Case{"AboveUnicode", "\xF4\x90\x80\x80"},
                                           BadUtf8Case{"InvalidLead", "\xFF"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf8Test, DecodesAndEncodesAllLengths) {
    const std::string bytes = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"; // a é € 😀
    const auto text = DecodeUtf8(bytes);
    ASSERT_TRUE(text.has_value());
    // U+1F600 less 0x10000 is 0xF600: the top ten bits, 0x3D, give 0xD83D and the low ten, 0x200,
    // give 0xDE00.
    EXPECT_EQ(*text, (std::u16string{u'a', 0xE9, 0x20AC, 0xD83D, 0xDE00}));
    EXPECT_EQ(EncodeUtf8(*text), bytes);
}

TEST(Utf8Test, LoneSurrogateEncodesAsReplacement) {
    // EF BF BD is U+FFFD; the x before it is kept.
    EXPECT_EQ(EncodeUtf8(std::u16string{u'x', 0xD800}), "x\xEF\xBF\xBD");
}

} // namespace
} // namespace lx40
