/*
 * Checks what a label builds from its caption: a list of formatted words, the links with their
 * texts, targets and fonts, and the hit list of link items. Captions are set through the fixture,
 * and the results are read back as a compact string or by looking up a word. Format tags, links
 * and empty input come first, then the conditions under which parsing is put off. The last part
 * covers the UTF-16 and UTF-8 forms of the caption and counts parses through the link style
 * handler.
 */
#include "LabelFixture.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

using test::S;
using test::U;

class ParseTest : public ::testing::Test, public test::LabelFixture {
protected:
    // The word list as "kind:text" items joined by "|".
    std::string ItemList() const {
        // Gives for example "W:bold|S: |W:text". The kind comes first because the text alone
        // cannot tell a break from a tab; a kind without a case shows as "?" and fails the
        // comparison.
        std::string out;
        for (const auto& w : label.Words()) {
            if (!out.empty()) {
                out += '|';
            }
            switch (w->Kind()) {
            case WordKind::Word:
                out += "W";
                break;
            case WordKind::Space:
                out += "S";
                break;
            case WordKind::Break:
                out += "BR";
                break;
            case WordKind::Tab:
                out += "T";
                break;
            case WordKind::DigitSpace:
                out += "D";
                break;
            default:
                out += "?";
            }
            out += ":" + S(w->Text);
        }
        return out;
    }
};

TEST_F(ParseTest, BoldWordSpaceAndPlainWord) {
    Caption("<b>bold</b> text");
    EXPECT_EQ(ItemList(), "W:bold|S: |W:text");
    EXPECT_EQ(At("bold").FontStyle, fsBold);
    EXPECT_EQ(At(" ").FontStyle, fsNone);
    EXPECT_EQ(At("text").FontStyle, fsNone);
}

// Bold is a switch and not a stack. A closing tag without an opening one turns off even the bold
// of the label font, and one </b> ends two <b>, so d is plain.
TEST_F(ParseTest, ClosingTagRemovesBoldOfTheLabelFontToo) {
    LabelFont bold = label.Font();
    bold.Style = fsBold;
    label.SetFont(bold);
    Caption("a</b>b<b><b>c</b>d");
    EXPECT_EQ(At("a").FontStyle, fsBold);
    EXPECT_EQ(At("b").FontStyle, fsNone);
    EXPECT_EQ(At("c").FontStyle, fsBold);
    EXPECT_EQ(At("d").FontStyle, fsNone);
}

// Colours are a stack. The two closing tags at the start find it empty and do nothing; they do not
// use up the later pushes. After blue the first </c> goes back to red, the second to the label's
// colour, and the third changes nothing.
TEST_F(ParseTest, ColourStackPopsOnlyWhatWasPushed) {
    Caption("</c></c><c:clred>r<c:clblue>b</c>c</c>d</c>e");
    EXPECT_EQ(At("r").FontColor, 0x0000FFu);
    EXPECT_EQ(At("b").FontColor, 0xFF0000u);
    EXPECT_EQ(At("c").FontColor, 0x0000FFu);
    EXPECT_EQ(At("d").FontColor, 0u);
    EXPECT_EQ(At("e").FontColor, 0u);
}

TEST_F(ParseTest, UnknownColourLeavesLabelColour) {
    Caption("<c:clrd>r");
    EXPECT_EQ(At("r").FontColor, 0u);
    EXPECT_EQ(ItemList(), "W:|W:r"); // the bad tag is an empty word
}

// Size 1000 is not accepted and pushes nothing, so y keeps the label's 8. After </bc> the
// background is clNone, no background at all, and not some colour.
TEST_F(ParseTest, SizeAndBackgroundStacks) {
    Caption("<fs:14>big</fs>x<fs:1000>y<bc:clyellow>z</bc>w");
    EXPECT_EQ(At("big").FontSize, 14);
    EXPECT_EQ(At("x").FontSize, 8);
    EXPECT_EQ(At("y").FontSize, 8);
    EXPECT_EQ(At("z").BackColor, 0x00FFFFu);
    EXPECT_EQ(At("w").BackColor, clNone);
}

// Break and tab stand inside a link and in bold red, yet carry link 0, no style and size 0, so
// they are no part of the link's clickable items. The link itself goes on behind them: y still has
// index 1.
TEST_F(ParseTest, BreaksAndTabsCarryDefaultFormat) {
    Caption("<a><b><c:clred>x<br><tf:40>y</a>");
    const auto& words = label.Words();
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[1]->Kind(), WordKind::Break);
    EXPECT_EQ(words[1]->LinkIndex, 0);
    EXPECT_EQ(words[1]->FontStyle, fsNone);
    EXPECT_EQ(words[1]->FontSize, 0);
    // Asserted before the cast below, which is valid only for a tab.
    ASSERT_EQ(words[2]->Kind(), WordKind::Tab);
    const auto& tab = static_cast<const TTabInfo&>(*words[2]);
    EXPECT_EQ(tab.Position, 40);
    EXPECT_TRUE(tab.SetsIndent);
    EXPECT_EQ(tab.LinkIndex, 0);
    EXPECT_EQ(words[3]->LinkIndex, 1);
}

TEST_F(ParseTest, LinksAreNumberedInCaptionOrder) {
    Caption("<a>one</a> and <a>two</a>");
    ASSERT_EQ(label.Links().size(), 2u);
    EXPECT_EQ(S(label.FindLink(1)->Text), "one");
    EXPECT_EQ(S(label.FindLink(2)->Text), "two");
    EXPECT_EQ(At("and").LinkIndex, 0);
    EXPECT_EQ(At("one").LinkIndex, 1);
    EXPECT_EQ(At("two").LinkIndex, 2);
    // Only items inside links get an entry; "and" and the spaces around it have none.
    EXPECT_EQ(label.HitList().size(), 2u);
}

TEST_F(ParseTest, LinkTextJoinsItsItemsWithSpaces) {
    Caption("<a>two  words<dsp></a>");
    ASSERT_NE(label.FindLink(1), nullptr);
    EXPECT_EQ(S(label.FindLink(1)->Text), "two  words  ");
    // The four entries are the two words, the run of two spaces, which is a single item, and the
    // digit space.
    EXPECT_EQ(label.HitList().size(), 4u);
}

// The second <a> ends link 1 and opens link 2, which stays in the list although it has no text, so
// later links would count on from it.
TEST_F(ParseTest, LinkInsideLinkStartsTheNextLink) {
    Caption("<a>address<a>");
    ASSERT_EQ(label.Links().size(), 2u);
    EXPECT_EQ(S(label.FindLink(1)->Text), "address");
    EXPECT_EQ(S(label.FindLink(2)->Text), "");
}

// Spaces around a target go, but the colon and slashes inside it and letters beyond ASCII stay.
TEST_F(ParseTest, LinkTargetIsTrimmedAndKeptWhole) {
    Caption("<a: page1 >go</a><a:http://példa.hu/ő>x</a>");
    EXPECT_EQ(S(label.FindLink(1)->Target), "page1");
    EXPECT_EQ(S(label.FindLink(1)->Text), "go");
    EXPECT_EQ(S(label.FindLink(2)->Target), "http://példa.hu/ő");
}

// With no style handler attached, the fonts of a link equal those set on the label.
TEST_F(ParseTest, LinksTakeCopiesOfTheLinkFonts) {
    Caption("<a>x</a>");
    EXPECT_EQ(label.FindLink(1)->FontNormal, label.LinkFontNormal());
    EXPECT_EQ(label.FindLink(1)->FontHover, label.LinkFontHover());
}

// Indexes run from 1 to the number of links. Index 0 is what words outside a link carry, so it
// must give a null pointer and not the first link.
TEST_F(ParseTest, FindLinkOutOfRangeGivesNone) {
    Caption("<a>x</a><a>y</a>");
    EXPECT_EQ(label.FindLink(0), nullptr);
    EXPECT_EQ(label.FindLink(-1), nullptr);
    EXPECT_EQ(label.FindLink(3), nullptr);
    EXPECT_EQ(label.FindLink(2)->Index, 2);
}

TEST_F(ParseTest, NewlineInCaptionIsNotALineBreak) {
    Caption("line1\r\nline2");
    EXPECT_EQ(ItemList(), "W:line1|S: |W:line2");
    EXPECT_EQ(label.Lines().size(), 1u);
}

// The first caption fills the lists, so the test shows that they are emptied and not merely never
// filled.
TEST_F(ParseTest, EmptyCaptionGivesEmptyLists) {
    Caption("<a>x</a>");
    Caption("");
    EXPECT_TRUE(label.Words().empty());
    EXPECT_TRUE(label.Links().empty());
    EXPECT_TRUE(label.HitList().empty());
}

TEST_F(ParseTest, NothingIsParsedBeforeTheWindowExists) {
    // Builds a label of its own, to control when the window comes into being. The measurer is
    // declared first, so it is destroyed after the label that uses it.
    FixedMeasurer m;
    MDLabelCore fresh(m);
    fresh.SetCaption(u"abc");
    EXPECT_TRUE(fresh.Words().empty());
    // The caption set earlier was kept, and the parse is made up for here without setting it
    // again.
    fresh.HandleCreated();
    EXPECT_EQ(fresh.Words().size(), 1u);
}

TEST_F(ParseTest, LoadingDefersTheParse) {
    label.SetLoading(true);
    Caption("abc");
    EXPECT_TRUE(label.Words().empty());
    // Ending the loading state runs the parse that was put off.
    label.SetLoading(false);
    EXPECT_EQ(label.Words().size(), 1u);
}

// ---------------------------------------------------------------- caption pair

TEST_F(ParseTest, CaptionAndUtf8StayInStep) {
    label.SetCaption(U("Feltöltés"));
    EXPECT_EQ(label.CaptionUTF8(), "Feltöltés");
    label.SetCaptionUTF8("árvíztűrő");
    EXPECT_EQ(S(label.Caption()), "árvíztűrő");
    EXPECT_EQ(At("árvíztűrő").Kind(), WordKind::Word);
}

// The byte C3 announces a second byte that does not come. The UTF-16 side and the words then show
// the message, while the UTF-8 side returns the bytes exactly as written.
TEST_F(ParseTest, InvalidUtf8ShowsAMessage) {
    label.SetCaptionUTF8("abc\xC3");
    EXPECT_EQ(S(label.Caption()), "invalid UTF8");
    EXPECT_EQ(label.CaptionUTF8(), "abc\xC3");
    EXPECT_NE(Item("invalid"), nullptr);
    EXPECT_NE(Item("UTF8"), nullptr);
}

// The style handler is called once per link and parse, so with one link in the caption it counts
// parses. An equal caption is recognised even when it comes through the other setter.
TEST_F(ParseTest, WritingTheSameCaptionParsesOnce) {
    int styleCalls = 0;
    label.OnGetLinkStyle = [&](int, const std::u16string&, LabelFont&, LabelFont&) {
        ++styleCalls;
    };
    label.SetCaptionUTF8("<a>x</a>");
    label.SetCaptionUTF8("<a>x</a>");
    label.SetCaption(u"<a>x</a>");
    EXPECT_EQ(styleCalls, 1);
    label.SetCaption(u"<a>y</a>");
    EXPECT_EQ(styleCalls, 2);
}

TEST_F(ParseTest, FontChangesRebuild) {
    int styleCalls = 0;
    label.OnGetLinkStyle = [&](int, const std::u16string&, LabelFont&, LabelFont&) {
        ++styleCalls;
    };
    Caption("<a>x</a>");
    LabelFont f = label.Font();
    f.Size = 10;
    label.SetFont(f);
    LabelFont h = label.LinkFontHover();
    h.Style = fsBold;
    label.SetLinkFontHover(h);
    label.SetLinkFontHover(h);
    // One parse each for the caption, the new label font and the new hover font; setting the same
    // hover font again adds none.
    EXPECT_EQ(styleCalls, 3);
    EXPECT_EQ(At("x").FontSize, 10);
}

} // namespace
} // namespace lx40
