/*
 * Drives a label with pointer moves and button presses and checks which link clicks, hover states
 * and cursor changes follow. A test sets a caption and paints it, because links react only to what
 * has been painted; it then aims at the centre of a word found by its text. The fixture's handlers
 * record clicks and cursor changes in lists that the tests compare. The second half checks what
 * ends a hover or press, how links get their fonts, and which edge pixels belong to a link.
 */
#include "LabelFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace lx40 {
namespace {

using test::S;

class LinkTest : public ::testing::Test, public test::LabelFixture {
protected:
    // The handlers capture this, so they write to the lists of the very object that owns the
    // label. Tests that need other behaviour replace a handler afterwards.
    LinkTest() {
        label.OnLinkClicked = [this](int index, const std::u16string& text) {
            clicks.emplace_back(index, S(text));
        };
        label.OnCursor = [this](bool hand) { cursorChanges.push_back(hand); };
    }
    // Presses and releases at one point, the shortest sequence that counts as a click. Tests in
    // which the two differ call the label directly.
    void Click(int x, int y, MouseButton button = MouseButton::Left) {
        label.ButtonPress(button, x, y);
        label.ButtonRelease(button, x, y);
    }
    void ClickOn(const std::string& word) { Click(CenterX(word), CenterY(word)); }
    // Copies, so that they outlive the paint callback. The loops below unpack the fields by
    // position, so their order matters.
    struct Painted {
        std::string text;
        int linkIndex;
        LabelFont font;
    };
    // The items a paint hands out, with their fonts.
    std::vector<Painted> PaintedFonts() {
        std::vector<Painted> out;
        // Painting must begin before items are handed out, as BeginPaint also deals with a pending
        // layout, such as one caused by a hover font of another size.
        EXPECT_TRUE(label.BeginPaint());
        label.PaintItems([&](const TWordInfo& item, const LabelFont& font) {
            out.push_back({S(item.Text), item.LinkIndex, font});
        });
        return out;
    }

    std::vector<std::pair<int, std::string>> clicks;
    std::vector<bool> cursorChanges;
};

using Clicks = std::vector<std::pair<int, std::string>>;

// Links are numbered from 1 in caption order, so "second" reports 2. Plain words and spaces raise
// nothing and leave no pressed entry behind.
TEST_F(LinkTest, ClickOnALinkWordReportsIndexAndText) {
    Caption("<a>first</a> and <a>second</a>");
    Paint();
    ClickOn("second");
    EXPECT_EQ(clicks, (Clicks{{2, "second"}}));
    ClickOn("and");
    ClickOn(" ");
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(label.PressedEntry(), -1);
}

// Each word is its own clickable entry, but a click on either one reports the text of the whole
// link.
TEST_F(LinkTest, LinkTextIsTheWholeLinkWithSpaces) {
    Caption("<a>two words</a>");
    Paint();
    ClickOn("words");
    ClickOn("two");
    EXPECT_EQ(clicks, (Clicks{{1, "two words"}, {1, "two words"}}));
}

// With a target in the tag, the handler gets "page1" in place of the visible "go".
TEST_F(LinkTest, TargetIsReportedWhenGiven) {
    Caption("<a:page1>go</a>");
    Paint();
    ClickOn("go");
    EXPECT_EQ(clicks, (Clicks{{1, "page1"}}));
}

// The second <a> opens link 2 instead of closing link 1, but the text reported for "address" still
// ends where that tag stands.
TEST_F(LinkTest, LinkTagInsideLinkStartsAnEmptyLink) {
    Caption("<a>address<a>");
    Paint();
    ClickOn("address");
    EXPECT_EQ(clicks, (Clicks{{1, "address"}}));
}

// A press remembers the entry, here a single word, and not the link. A release on another word of
// the same link is therefore no click, but it does clear the press.
TEST_F(LinkTest, PressAndReleaseOnDifferentWordsOfOneLinkRaiseNothing) {
    Caption("<a>two words</a>");
    Paint();
    label.ButtonPress(MouseButton::Left, CenterX("two"), CenterY("two"));
    label.ButtonRelease(MouseButton::Left, CenterX("words"), CenterY("words"));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(label.PressedEntry(), -1);
}

TEST_F(LinkTest, OtherButtonsRaiseNothing) {
    Caption("<a>go</a>");
    Paint();
    Click(CenterX("go"), CenterY("go"), MouseButton::Right);
    Click(CenterX("go"), CenterY("go"), MouseButton::Middle);
    EXPECT_TRUE(clicks.empty());
    // a right press between a left press and release cancels it
    label.ButtonPress(MouseButton::Left, CenterX("go"), CenterY("go"));
    label.ButtonPress(MouseButton::Right, CenterX("go"), CenterY("go"));
    label.ButtonRelease(MouseButton::Left, CenterX("go"), CenterY("go"));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(LinkTest, DoubleClickIsTwoClicks) {
    Caption("<a>go</a>");
    Paint();
    ClickOn("go");
    ClickOn("go");
    EXPECT_EQ(clicks.size(), 2u);
}

TEST_F(LinkTest, HoverShowsEveryWordOfTheLinkInHoverFontAndHand) {
    // Works on a copy that is handed back, so the label sees the change and builds its links with
    // the new hover font.
    LabelFont hover = label.LinkFontHover();
    hover.Size = 10; // 9 px a character: the layout must follow the hover font
    label.SetLinkFontHover(hover);
    Caption("x <a>two words</a> y");
    Paint();
    label.PointerMove(CenterX("two"), CenterY("two"));
    EXPECT_TRUE(label.IsLinkHovered(1));
    EXPECT_TRUE(label.HandCursor());
    // Three characters at 9 give 27 and five give 45. Hovering one word widens the other too, as
    // the font changes for the whole link.
    EXPECT_EQ(At("two").BoxWidth, 27);
    EXPECT_EQ(At("words").BoxWidth, 45);
    for (const auto& [text, linkIndex, font] : PaintedFonts()) {
        // Compares two conditions, so it checks both ways: items of link 1 are underlined, the
        // space between its words included, and x and y are not.
        EXPECT_EQ(font.Style == fsUnderline, linkIndex == 1) << text;
    }
    label.PointerLeave();
    EXPECT_FALSE(label.IsLinkHovered(1));
    EXPECT_FALSE(label.HandCursor());
    EXPECT_EQ(At("two").BoxWidth, 21);
    // One entry for entering and one for leaving: the handler is told about changes of the cursor
    // only.
    EXPECT_EQ(cursorChanges, (std::vector<bool>{true, false}));
    for (const auto& [text, linkIndex, font] : PaintedFonts()) {
        EXPECT_EQ(font.Style, fsNone) << text;
    }
}

TEST_F(LinkTest, MovingOffTheLinkRestoresCursor) {
    Caption("x <a>go</a>");
    Paint();
    label.PointerMove(CenterX("go"), CenterY("go"));
    label.PointerMove(CenterX("x"), CenterY("x"));
    EXPECT_FALSE(label.IsLinkHovered(1));
    EXPECT_EQ(cursorChanges, (std::vector<bool>{true, false}));
}

TEST_F(LinkTest, PressReleasedOutsideTheLabelRaisesNothing) {
    Caption("<a>go</a>");
    Paint();
    label.ButtonPress(MouseButton::Left, CenterX("go"), CenterY("go"));
    label.PointerMove(CenterX("go"), CenterY("go"));
    EXPECT_TRUE(label.IsLinkHovered(1));
    // While a button is held, moves outside the label still arrive, hence the negative x.
    label.PointerMove(-3, 5); // captured pointer outside the label: the hover ends
    EXPECT_FALSE(label.IsLinkHovered(1));
    label.ButtonRelease(MouseButton::Left, -3, 5);
    EXPECT_TRUE(clicks.empty());
}

// The point (0, 0) is a corner of the x, and a press counts on the edges too, so the missing paint
// alone keeps the click away.
TEST_F(LinkTest, NothingIsClickableBeforeTheFirstPaint) {
    Caption("<a>x</a>");
    Click(0, 0);
    label.PointerMove(0, 0);
    EXPECT_TRUE(clicks.empty());
    EXPECT_FALSE(label.IsLinkHovered(1));
}

// "abc" and its space end at 28, and "def" would reach 49, so it wraps at 30 and the space is
// taken off. The space keeps an entry in the hit list, but one that is not placed and stands
// behind the two placed ones.
TEST_F(LinkTest, LinkSpaceTakenOffAtAWrapHasNoArea) {
    label.SetAutoSizeWidth(false);
    label.SetBounds(30, 13);
    Caption("<a>abc def</a>");
    Paint();
    ASSERT_EQ(label.HitList().size(), 3u);
    EXPECT_TRUE(label.HitList()[0].Placed);
    EXPECT_TRUE(label.HitList()[1].Placed);
    EXPECT_FALSE(label.HitList()[2].Placed);
    EXPECT_EQ(label.HitList()[1].Bounds, At("def").Bounds);
    Click(0, 0);   // inside "abc": a click
    Click(25, 20); // where nothing is painted
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(LinkTest, RebuildEndsHoverAndPress) {
    Caption("<a>go</a>");
    Paint();
    label.PointerMove(CenterX("go"), CenterY("go"));
    label.ButtonPress(MouseButton::Left, CenterX("go"), CenterY("go"));
    // The trailing space makes the caption differ, since writing an equal one would not parse
    // again. The link keeps its place, so the release below hits the same spot, yet the press
    // belonged to the old list and is gone.
    Caption("<a>go</a> ");
    EXPECT_FALSE(label.IsLinkHovered(1));
    Paint();
    label.ButtonRelease(MouseButton::Left, CenterX("go"), CenterY("go"));
    EXPECT_TRUE(clicks.empty());
}

TEST_F(LinkTest, HandlerMayReplaceTheCaption) {
    Caption("<a>go</a>");
    Paint();
    // The text is read after the new caption has emptied the link list, so the reference passed in
    // must not point into that list.
    label.OnLinkClicked = [this](int index, const std::u16string& text) {
        Caption("done");
        clicks.emplace_back(index, S(text));
    };
    ClickOn("go");
    EXPECT_EQ(clicks, (Clicks{{1, "go"}}));
    EXPECT_TRUE(label.Links().empty());
}

// The entry pressed is index 0 of the hit list. It has to be reset even when the handler leaves by
// an exception, or the label would go on treating the entry as pressed.
TEST_F(LinkTest, PressIsClearedWhenTheHandlerThrows) {
    Caption("<a>go</a>");
    Paint();
    label.OnLinkClicked = [](int, const std::u16string&) { throw 1; };
    label.ButtonPress(MouseButton::Left, CenterX("go"), CenterY("go"));
    EXPECT_EQ(label.PressedEntry(), 0);
    EXPECT_ANY_THROW(label.ButtonRelease(MouseButton::Left, CenterX("go"), CenterY("go")));
    EXPECT_EQ(label.PressedEntry(), -1);
}

// The calls come while the caption is parsed, before any paint, and include the empty third link.
// A change to the font passed in reaches only that link: "two" turns green while "one" keeps the
// default link colour.
TEST_F(LinkTest, GetLinkStyleGivesEachLinkItsFonts) {
    std::vector<std::pair<int, std::string>> calls;
    label.OnGetLinkStyle = [&](int index, const std::u16string& text, LabelFont& normal,
                               LabelFont&) {
        calls.emplace_back(index, S(text));
        if (index == 2) {
            normal.Color = 0x008000;
        }
    };
    Caption("<a>one</a> <a>two</a><a></a>");
    EXPECT_EQ(calls, (Clicks{{1, "one"}, {2, "two"}, {3, ""}}));
    for (const auto& [text, linkIndex, font] : PaintedFonts()) {
        if (text == "one") {
            EXPECT_EQ(font.Color, 0xFF0000u);
        } else if (text == "two") {
            EXPECT_EQ(font.Color, 0x008000u);
        }
    }
    // Numbering starts again at 1 with a new caption.
    calls.clear();
    Caption("<a>new</a>");
    EXPECT_EQ(calls, (Clicks{{1, "new"}}));
}

// The link has been painted and would react to this move; once destruction has begun, neither
// hover state nor cursor changes.
TEST_F(LinkTest, DestroyingLabelIgnoresThePointer) {
    Caption("<a>go</a>");
    Paint();
    label.SetDestroying();
    label.PointerMove(CenterX("go"), CenterY("go"));
    EXPECT_FALSE(label.IsLinkHovered(1));
    EXPECT_TRUE(cursorChanges.empty());
}

// ---------------------------------------------------------------- edges
// "go" of "xx <a>go</a>" covers x 21..35, y 0..13 in a label of 200 x 50.

struct EdgeCase {
    int x;
    int y;
    bool hit;
};

// Not derived from a GoogleTest class, so that it can be combined with TestWithParam below. The
// fixed size of 200 x 50 keeps the points tried around the word inside the label, so a miss is due
// to the word's edges and not to leaving the label.
class EdgeFixture : public test::LabelFixture {
protected:
    EdgeFixture() {
        label.SetAutoSizeWidth(false);
        label.SetAutoSizeHeight(false);
        label.SetBounds(200, 50);
        label.SetCaption(u"xx <a>go</a>");
        Paint();
        label.OnLinkClicked = [this](int, const std::u16string&) { ++clicks; };
    }
    int clicks = 0;
};

class HoverEdgeTest : public ::testing::TestWithParam<EdgeCase>, public EdgeFixture {};

TEST_P(HoverEdgeTest, LeftRightInclusiveTopBottomExclusive) {
    // The points in the table mean something only for this rectangle: three characters before the
    // link give 21, two more give 35.
    ASSERT_EQ(label.HitList()[0].Bounds, (LabelRect{21, 0, 35, 13}));
    label.PointerMove(GetParam().x, GetParam().y);
    EXPECT_EQ(label.IsLinkHovered(1), GetParam().hit);
}

// Pairs of neighbouring pixels on both sides of an edge. Hovering counts from x 21 to 35 but only
// from y 1 to 12, so the rows 0 and 13 are left out.
INSTANTIATE_TEST_SUITE_P(Links, HoverEdgeTest,
                         ::testing::Values(EdgeCase{21, 6, true}, EdgeCase{35, 6, true},
                                           EdgeCase{20, 6, false}, EdgeCase{36, 6, false},
                                           EdgeCase{28, 0, false}, EdgeCase{28, 1, true},
                                           EdgeCase{28, 12, true}, EdgeCase{28, 13, false}));

class PressEdgeTest : public ::testing::TestWithParam<EdgeCase>, public EdgeFixture {};

TEST_P(PressEdgeTest, AllEdgesInclusive) {
    label.ButtonPress(MouseButton::Left, GetParam().x, GetParam().y);
    label.ButtonRelease(MouseButton::Left, GetParam().x, GetParam().y);
    EXPECT_EQ(clicks, GetParam().hit ? 1 : 0);
}

// A press is more generous than a hover: rows 0 and 13 count here, so a link can be clicked at a
// pixel where it is not hovered.
INSTANTIATE_TEST_SUITE_P(Links, PressEdgeTest,
                         ::testing::Values(EdgeCase{21, 0, true}, EdgeCase{35, 13, true},
                                           EdgeCase{28, 13, true}, EdgeCase{20, 6, false},
                                           EdgeCase{36, 6, false}, EdgeCase{28, 14, false}));

} // namespace
} // namespace lx40
