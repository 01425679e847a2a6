/*
 * Checks how caption markup is cut into tokens, and how entities and colour names are turned into
 * characters and values. The tokenizer is called again and again with a 1-based position that it
 * moves forward itself, and a helper writes the tokens it finds as one short string that tables
 * can compare. Entities and colours are tested through their own functions. Malformed tags get the
 * closest look, since they may show as literal text, become an empty word or be accepted after
 * all.
 */
#include "TestText.h"
#include "richlabel/ColorTable.h"
#include "richlabel/Markup.h"

#include <gtest/gtest.h>

#include <string>

namespace lx40 {
namespace {

using test::S;
using test::U;

// Every token of `caption`, written as Kind, then 'Text' when not empty (always for words and
// whitespace), then =Value when not 0.
std::string Tokens(const std::string& caption) {
    const std::u16string text = U(caption);
    std::string out;
    // Positions in the caption count from 1, not 0.
    int position = 1;
    TToken token;
    int guard = 0;
    // The guard ends the loop after 1000 rounds if the position ever stops advancing, so such an
    // error shows as a failed comparison and not as a hanging test.
    while (NextToken(text, position, token) && ++guard < 1000) {
        if (!out.empty()) {
            out += ' ';
        }
        out += std::to_string(token.Kind);
        // Empty text is written for words and whitespace as well, so that the empty word left by a
        // bad value appears as 1'' and is not lost.
        if (!token.Text.empty() || token.Kind == tkWord || token.Kind == tkSpace) {
            out += "'" + S(token.Text) + "'";
        }
        if (token.Value != 0) {
            out += "=" + std::to_string(token.Value);
        }
    }
    return out;
}

struct TokenCase {
    const char* caption;
    const char* tokens;
};

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTest, CutsCaptionIntoTokens) {
    EXPECT_EQ(Tokens(GetParam().caption), GetParam().tokens) << "caption: " << GetParam().caption;
}

// Kinds are compared as numbers, so renumbering them breaks this table. From the cases: 1 is a
// word, 14 whitespace, 2 and 3 bold on and off, 10 and 11 colour, 12 and 13 a link, 15 a line
// break, 16 and 17 the two tabs, 18 a digit space, 19 and 20 size, 21 and 22 background. A tag
// that breaks off stays visible as text, as in <x>, while a well-formed tag with an unusable value
// becomes an empty word, as in <t:12345>. 16777471 is 16777216 + 255, so its lower 24 bits are
// 255.
INSTANTIATE_TEST_SUITE_P(
    Markup, TokenTest,
    ::testing::Values(
        TokenCase{"<b>bold</b> text", "2 1'bold' 3 14' ' 1'text'"},
        TokenCase{"<B>x</B>", "2 1'x' 3"},
        TokenCase{"<i>a</i><u>b</u><s>c</s>", "4 1'a' 5 6 1'b' 7 8 1'c' 9"},
        TokenCase{"<Tf:40>x", "17=40 1'x'"},
        // Only the "f" of "<tf:" is case-sensitive: the tag breaks off and shows literally.
        TokenCase{"<tF:40>x", "1'<tF:40>x'"}, TokenCase{"< b>x", "2 1'x'"},
        TokenCase{"<<b>x", "2 1'x'"}, TokenCase{"x < y", "1'x' 14' ' 1'< y'"},
        TokenCase{"<x>", "1'<x>'"}, TokenCase{"a<x>", "1'a' 1'<x>'"}, TokenCase{"<bx>", "1'<bx>'"},
        TokenCase{"<i am", "1'<i am'"}, TokenCase{"<x<b>y", "1'<x' 2 1'y'"},
        // Pending characters of a broken tag show literally before whitespace, a tag or the end.
        TokenCase{"<bx y", "1'<bx' 14' ' 1'y'"}, TokenCase{"<bx<b>y", "1'<bx' 2 1'y'"},
        TokenCase{"a <", "1'a' 14' ' 1'<'"}, TokenCase{"<b", "1'<b'"},
        TokenCase{"<a:target", "1'<a:target'"}, TokenCase{"</ b>", "3"},
        TokenCase{"</x>", "1'</x>'"}, TokenCase{"</bc></fc></c></fs></A>", "22 11 11 20 13"},
        TokenCase{"<br><BR>", "15 15"}, TokenCase{"<dsp>", "18"}, TokenCase{"x<dsp>", "1'x' 18"},
        TokenCase{"<t>", "16"}, TokenCase{"<t:30>", "16=30"}, TokenCase{"<t:$78>", "16=120"},
        TokenCase{"<t:9999>", "16=9999"}, TokenCase{"<t:12345>", "1''"}, TokenCase{"<tf:$>", "16"},
        TokenCase{"<t:40 >", "16=40"}, TokenCase{"<t:>x", "1'<t:>x'"},
        TokenCase{"<c:clRed>r</c>", "10=255 1'r' 11"}, TokenCase{"<c:$0000FF>r", "10=255 1'r'"},
        TokenCase{"<c:255>r", "10=255 1'r'"},
        TokenCase{"<c:16777471>", "10=255"}, // 8 digits, lower 24 bits kept
        TokenCase{"<c:123456789>", "1''"},   // 9 digits: no colour
        TokenCase{"<c:$1234567>", "1''"}, TokenCase{"<c:$>", "1''"},
        TokenCase{"<c:clrd>r", "1'' 1'r'"}, TokenCase{"<c:clred >x", "10=255 1'x'"},
        TokenCase{"<c:clred  >x", "1'<c:clred  >x'"}, TokenCase{"<fc:clBlue>", "10=16711680"},
        TokenCase{"<bc:clyellow>", "21=65535"}, TokenCase{"<c:x>", "1'<c:x>'"},
        TokenCase{"<fs:14>big</fs>", "19=14 1'big' 20"}, TokenCase{"<fs:1000>big", "1'' 1'big'"},
        TokenCase{"<a>x</a>", "12 1'x' 13"}, TokenCase{"<a: page1 >go</a>", "12'page1' 1'go' 13"},
        TokenCase{"<a:\x01 p q\t>", "12'p q'"},
        TokenCase{"line1\r\nline2", "1'line1' 14' ' 1'line2'"},
        TokenCase{"a\t \n b", "1'a' 14'\t   ' 1'b'"},
        TokenCase{"a \r\n", "1'a' 14' \r\n'"}, // a run at the very end keeps CR and LF
        TokenCase{"&lt;b&gt;", "1'<b>'"}, TokenCase{"a<b>b", "1'a' 2 1'b'"},
        // Characters above U+00FF are never tag letters.
        TokenCase{"<\xC5\x91>", "1'<\xC5\x91>'"}, TokenCase{"", ""}, TokenCase{"<", "1'<'"}));

// The word takes positions 1 and 2 and stops in front of the tag at 3. The tag covers 3 to 5,
// which leaves 6 for the c. After that the call returns false and also sets the kind to tkNone, so
// no old token stays behind.
TEST(NextTokenTest, LeavesPositionOnFirstCharacterNotConsumed) {
    const std::u16string caption = u"ab<b>c";
    int position = 1;
    TToken token;
    ASSERT_TRUE(NextToken(caption, position, token));
    EXPECT_EQ(position, 3); // the "<" is read again
    ASSERT_TRUE(NextToken(caption, position, token));
    EXPECT_EQ(token.Kind, tkBold);
    EXPECT_EQ(position, 6);
    ASSERT_TRUE(NextToken(caption, position, token));
    EXPECT_FALSE(NextToken(caption, position, token));
    EXPECT_EQ(token.Kind, tkNone);
}

// A position past the end gives no token, and one below 1 is treated as the start of the caption.
TEST(NextTokenTest, PositionOutsideCaptionEndsCleanly) {
    TToken token;
    int position = 100;
    EXPECT_FALSE(NextToken(u"abc", position, token));
    position = -5;
    ASSERT_TRUE(NextToken(u"abc", position, token));
    EXPECT_EQ(S(token.Text), "abc");
}

struct EntityCase {
    const char* word;
    const char* decoded;
};

class EntityTest : public ::testing::TestWithParam<EntityCase> {};

TEST_P(EntityTest, ReplacesEntities) {
    EXPECT_EQ(S(DecodeEntities(U(GetParam().word))), GetParam().decoded);
}

// An unknown name loses its & and ; and comes out in lower case, so &FOO; gives foo and &; gives
// nothing. An & with no ; before the next & or the end stays as it is: in a&b&gt; only the second
// one starts an entity.
INSTANTIATE_TEST_SUITE_P(
    Markup, EntityTest,
    ::testing::Values(EntityCase{"plain", "plain"}, EntityCase{"AT&T", "AT&T"},
                      EntityCase{"&Euro;", "\xE2\x82\xAC"}, EntityCase{"&foo;", "foo"},
                      EntityCase{"&FOO;", "foo"}, EntityCase{"&;", ""},
                      EntityCase{"a&nbsp;b", "a b"}, EntityCase{"&amp;&lt;&gt;", "&<>"},
                      EntityCase{"a&b&gt;", "a&b>"}, EntityCase{"x&", "x&"}, EntityCase{"&&", "&&"},
                      EntityCase{"&bull;&cent;&copy;&ndash;&reg;&trade;",
                                 "\xE2\x80\xA2\xC2\xA2\xC2\xA9\xE2\x80\x93\xC2\xAE\xE2\x84\xA2"}));

struct ColorCase {
    const char* name;
    LabelColor value;
};

class ColorNameTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorNameTest, LooksUpNamesWithoutCase) {
    const auto found = LookupColorName(U(GetParam().name));
    // Must stop here on failure, as the next line reads the value out of the optional.
    ASSERT_TRUE(found.has_value()) << GetParam().name;
    EXPECT_EQ(*found, GetParam().value);
}

// Values hold red in the lowest byte and blue in the highest, so clRed is 0x0000FF. Black is 0,
// which is why a failed lookup is reported by an empty optional and not by a zero.
INSTANTIATE_TEST_SUITE_P(
    Markup, ColorNameTest,
    ::testing::Values(ColorCase{"clRed", 0x0000FF}, ColorCase{"CLBLUE", 0xFF0000},
                      ColorCase{"clorange", 0x008CFF}, ColorCase{"clSkyBlue", 0xF0CAA6},
                      ColorCase{"clbrown", 0x17335C}, ColorCase{"clpink", 0x9314FF},
                      ColorCase{"clmagenta", 0xFF00FF}, ColorCase{"clblack", 0x000000}));

// The cl prefix is part of the name, so "red" alone is not found, and a near miss such as "clrd"
// is not corrected.
TEST(ColorNameTest, UnknownNamesGiveNothing) {
    EXPECT_FALSE(LookupColorName(u"clrd").has_value());
    EXPECT_FALSE(LookupColorName(u"red").has_value());
    EXPECT_FALSE(LookupColorName(u"").has_value());
}

} // namespace
} // namespace lx40
