/*
 * Sets captions on a label and checks the pixel positions, line breaks and label size that its
 * layout produces. The expected figures come from a fixed measurer: a character of the label font
 * is 7 wide and 13 high, one of size 20 is 19 wide and 25 high, so a value can be worked out by
 * counting characters. Words are looked up by their text after the caption has been laid out. The
 * last tests count measuring calls and events to show when layout runs and what happens when a
 * handler re-enters it, resizes the label or throws.
 */
#include "LabelFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace lx40 {
namespace {

class LayoutTest : public ::testing::Test, public test::LabelFixture {
protected:
    // Width autosizing goes off first, since otherwise the next layout would take the width from
    // the text again. The height is passed back unchanged.
    void FixedWidth(int width) {
        label.SetAutoSizeWidth(false);
        label.SetBounds(width, label.Height());
    }
    // Searches the lines from the top for an exact text match and returns the 0-based index of the
    // first one, so a repeated word reports its topmost place. Returns -1 when no line holds the
    // word.
    int Line(const std::string& word) const {
        for (std::size_t i = 0; i < label.Lines().size(); ++i) {
            for (const auto* w : label.Lines()[i].Words) {
                if (w->Text == test::U(word)) {
                    return static_cast<int>(i);
                }
            }
        }
        return -1;
    }
};

// ---------------------------------------------------------------- tabs

struct TabCase {
    const char* caption;
    const char* word;
    int left;
};

// GoogleTest builds a new object of this class for each parameter, so the label of one case
// carries nothing over to the next.
class TabTest : public ::testing::TestWithParam<TabCase>, public test::LabelFixture {};

TEST_P(TabTest, PlacesWordAfterTab) {
    Caption(GetParam().caption);
    EXPECT_EQ(At(GetParam().word).Bounds.Left, GetParam().left) << GetParam().caption;
}

// A number after the colon is a pixel position, decimal or, with $, hexadecimal: $78 is 7 * 16 + 8
// = 120. In the fourth case the pen stands at 6 * 7 = 42, past the stop at 30, so x stays at 42.
INSTANTIATE_TEST_SUITE_P(
    Layout, TabTest,
    ::testing::Values(TabCase{"a<t>b", "b", 50},         // next multiple of 50
                      TabCase{"abcdefg<t>b", "b", 50},   // 49 -> 50
                      TabCase{"abcdefgh<t>b", "b", 100}, // 56 -> 100
                      TabCase{"abcdef<t:30>x", "x", 42}, // stop behind the pen: skipped
                      TabCase{"a<t:$78>x", "x", 120}, TabCase{"a<t:80>x", "x", 80}));

TEST_F(LayoutTest, TabStopIsStrictlyBeyondThePen) {
    Caption("<t:50>x<t>y"); // x ends at 57 -> next stop 100
    EXPECT_EQ(At("x").Bounds.Left, 50);
    EXPECT_EQ(At("y").Bounds.Left, 100);
}

// A stop outside the fixed width does not move the pen, so b follows a directly at 7. The second
// caption has no word behind its tab to measure, so the items of the line are counted instead: a
// and the tab.
TEST_F(LayoutTest, TabBeyondFixedWidthIsSkipped) {
    FixedWidth(100);
    Caption("a<t:150>b");
    EXPECT_EQ(At("b").Bounds.Left, 7);
    Caption("a<t:100>");
    EXPECT_EQ(label.Lines()[0].Words.size(), 2u); // a stop on the edge itself is kept
}

// "Label:" covers 40 to 82 and the space ends at 89, so "long" would reach 117 and wraps to the
// indent. There it ends at 68, and "text" would run from 75 to 103, so it wraps as well. The <br>
// ends the indent, which puts "next" at 0.
TEST_F(LayoutTest, IndentTabIndentsWrappedLinesUntilBreak) {
    FixedWidth(100);
    Caption("<tf:40>Label: long text<br>next line");
    EXPECT_EQ(At("Label:").Bounds.Left, 40);
    EXPECT_EQ(At("long").Bounds.Left, 40);
    EXPECT_EQ(At("long").Bounds.Top, 13);
    EXPECT_EQ(At("text").Bounds.Left, 40);
    EXPECT_EQ(At("text").Bounds.Top, 26);
    EXPECT_EQ(At("next").Bounds.Left, 0);
    EXPECT_EQ(At("line").Bounds.Left, 35); // "next " then "line": no indent after <br>
}

// The pen is at 42 when the tab to 20 comes, so "ghi" stays at 42. "jkl" would then run from 70 to
// 91, beyond the width of 70, and wraps to 20: the tab moved nothing but its indent counts.
TEST_F(LayoutTest, SkippedIndentTabStillSetsIndent) {
    FixedWidth(70);
    Caption("abcdef<tf:20>ghi jkl");
    EXPECT_EQ(At("ghi").Bounds.Left, 42);
    EXPECT_EQ(At("jkl").Bounds.Left, 20);
}

// ---------------------------------------------------------------- whitespace

struct SpaceCase {
    const char* caption;
    int tabWidth;
    bool compress;
    // Left edge of the item whose whole text is "b". In the last case that is the second b, as the
    // first one is part of the word joined by &nbsp;.
    int bWordLeft;
};

class SpaceTest : public ::testing::TestWithParam<SpaceCase>, public test::LabelFixture {};

TEST_P(SpaceTest, WhitespaceWidth) {
    label.SetTabWidth(GetParam().tabWidth);
    label.SetCompressSpaces(GetParam().compress);
    Caption(GetParam().caption);
    EXPECT_EQ(At("b").Bounds.Left, GetParam().bWordLeft) << GetParam().caption;
}

// Where a sum is given, it is the 7 of the leading a plus the whitespace. In the last case the
// no-break space neither splits nor shortens its word, so b stands at 3 * 7 + 7 = 28.
INSTANTIATE_TEST_SUITE_P(
    Layout, SpaceTest,
    ::testing::Values(SpaceCase{"a\tb", 8, false, 7 + 56}, // TAB = eight spaces
                      SpaceCase{"a\tb", 8, true, 7 + 7},   // compressed to one space
                      SpaceCase{"a\tb", 0, false, 7},      // no tab text at all
                      SpaceCase{"a    b", 8, true, 14},
                      SpaceCase{"a\r\n b", 8, false, 7 + 14}, // CR dropped, LF is a space
                      SpaceCase{"\t b", 8, true, 0},          // none at a line start
                      SpaceCase{"a<dsp>b", 8, false, 14},     // digit space = width of "0"
                      SpaceCase{"<dsp>b", 8, true, 0},        // dropped at a line start
                      SpaceCase{"a&nbsp;b b", 8, true, 28}));

// The digit space is formatted at size 20, where "0" is 19 wide; in the font of the b behind it
// the result would be 7. Compression is not switched on here, so the space at the line start keeps
// its width.
TEST_F(LayoutTest, DigitSpaceTakesWidthOfZeroInItsOwnFont) {
    Caption("<fs:20><dsp></fs>b");
    EXPECT_EQ(At("b").Bounds.Left, 19);
}

// ---------------------------------------------------------------- wrap

TEST_F(LayoutTest, WrapsWordsBeyondWidthAndDropsSpaceBefore) {
    // Two words and a space take 28 + 7 + 28 = 63. The next space ends at 70, and "cccc" would
    // reach 98, so it wraps. The space before it leaves the line altogether: three items remain,
    // not four.
    FixedWidth(70);
    Caption("aaaa bbbb cccc");
    ASSERT_EQ(label.Lines().size(), 2u);
    EXPECT_EQ(Line("bbbb"), 0);
    EXPECT_EQ(Line("cccc"), 1);
    EXPECT_EQ(At("cccc").Bounds.Left, 0);
    EXPECT_EQ(label.Lines()[0].LineWidth, 63); // trailing space taken off
    EXPECT_EQ(label.Lines()[0].Words.size(), 3u);
}

// Ten characters need 70 of the 50 available. A word is not cut under a fixed width; it overhangs
// to the right, the label keeps its width, and the next word starts a new line.
TEST_F(LayoutTest, WordWiderThanWidthStandsAloneAndSticksOut) {
    FixedWidth(50);
    Caption("abcdefghij x");
    EXPECT_EQ(At("abcdefghij").Bounds.Left, 0);
    EXPECT_EQ(At("abcdefghij").Bounds.Right, 70);
    EXPECT_EQ(Line("abcdefghij"), 0);
    EXPECT_EQ(Line("x"), 1);
    EXPECT_EQ(label.Width(), 50);
}

// The long word does not fit on any line, yet it still leaves the one begun by "ab". The count of
// two shows that no empty line comes between them.
TEST_F(LayoutTest, LongWordAfterTextGoesToItsOwnLine) {
    FixedWidth(50);
    Caption("ab abcdefghij");
    EXPECT_EQ(Line("abcdefghij"), 1);
    EXPECT_EQ(label.Lines().size(), 2u);
}

// Without a limit only <br> ends a line. The first line has six words of four characters and five
// spaces, 29 characters in all, and sets the width.
TEST_F(LayoutTest, AutoSizeWidthWithoutMaxWidthNeverWraps) {
    Caption("aaaa bbbb cccc dddd eeee ffff<br>x");
    EXPECT_EQ(label.Lines().size(), 2u);
    EXPECT_EQ(label.Width(), 29 * 7);
}

// The label shrinks to its widest line, 63, and does not fill the maximum of 70.
TEST_F(LayoutTest, AutoSizeWidthWrapsBeyondMaxWidth) {
    label.SetMaxWidth(70);
    Caption("aaaa bbbb cccc");
    EXPECT_EQ(label.Lines().size(), 2u);
    EXPECT_EQ(label.Width(), 63);
}

// Fourteen characters take 98 and a fifteenth would make 105, so eleven letters and three dots
// remain. The word's own text is replaced, not just its painted form, and the label takes the
// shortened width of 98.
TEST_F(LayoutTest, MaxWidthCutsLongWordWithEllipsis) {
    label.SetMaxWidth(100);
    Caption(std::string(43, 'w')); // 301 px
    ASSERT_FALSE(label.Words().empty());
    const TWordInfo& word = *label.Words().front();
    EXPECT_EQ(test::S(word.Text), std::string(11, 'w') + "...");
    EXPECT_EQ(word.Bounds.Right, 98);
    EXPECT_LE(label.Width(), 100);
    EXPECT_EQ(label.Width(), 98);
}

// The three dots need 21 and do not fit into 10 either, but the text is not shortened below them.
// The label width is then held at the maximum.
TEST_F(LayoutTest, EllipsisAloneWhenNothingElseFits) {
    label.SetMaxWidth(10);
    Caption("abcdefgh");
    ASSERT_FALSE(label.Words().empty());
    const TWordInfo& word = *label.Words().front();
    EXPECT_EQ(test::S(word.Text), "...");
    EXPECT_EQ(label.Width(), 10);
}

// An indent of 60 leaves no room at all within the maximum of 30, so neither wrapping nor
// shortening can make the word fit. Reaching the checks shows that layout still comes to an end,
// with the dots alone and the width held at 30.
TEST_F(LayoutTest, EllipsisBehindAnIndentBeyondMaxWidthEnds) {
    label.SetMaxWidth(30);
    Caption("<tf:60>abc<br>x<tf:60>abcdefgh");
    ASSERT_FALSE(label.Words().empty());
    EXPECT_EQ(test::S(label.Words().back()->Text), "...");
    EXPECT_EQ(label.Width(), 30);
}

// ---------------------------------------------------------------- vertical

TEST_F(LayoutTest, TallerLineStandsOnItsBaseline) {
    Caption("x<br><fs:20>y");
    ASSERT_EQ(label.Lines().size(), 2u);
    EXPECT_EQ(label.Lines()[1].LineHeight, 25);
    EXPECT_EQ(At("y").Bounds.Top, 13);
    EXPECT_EQ(At("y").Bounds.Bottom, 38);
    EXPECT_EQ(label.Height(), 38);
    EXPECT_EQ(label.TextHeight(), 38);
}

// The x is 13 high with a descent of 3, so its bottom lies at 19 + 3 = 22 and its top at 22 - 13 =
// 9. Smaller text is thus pushed down in a taller line and not aligned at the top.
TEST_F(LayoutTest, MixedSizesShareOneBaseline) {
    Caption("x<fs:20>y");
    // line 25 high, largest descent 6: baseline at 19
    EXPECT_EQ(At("x").Bounds.Bottom - 3, 19);
    EXPECT_EQ(At("y").Bounds.Bottom - 6, 19);
    EXPECT_EQ(At("x").Bounds.Top, 9);
}

// The first caption gives the label a width, so the zero afterwards proves that an empty caption
// is laid out too. The one empty line still has the height of the label font.
TEST_F(LayoutTest, EmptyCaptionIsOneEmptyLine) {
    Caption("x");
    Caption("");
    EXPECT_EQ(label.Lines().size(), 1u);
    EXPECT_EQ(label.Width(), 0);
    EXPECT_EQ(label.Height(), 13);
}

// Size 20 is still in force at the second <br>, as the y behind it is 25 high, but the empty line
// takes 13, the height of a space in the label font.
TEST_F(LayoutTest, EmptyLineTakesTheSpaceHeight) {
    Caption("<fs:20>x<br><br>y");
    ASSERT_EQ(label.Lines().size(), 3u);
    EXPECT_EQ(label.Lines()[1].LineHeight, 13);
    EXPECT_EQ(label.Height(), 25 + 13 + 25);
}

// With height autosizing off, the owner's 100 stays and the two lines of 13 show only in
// TextHeight.
TEST_F(LayoutTest, FixedHeightStaysWhileTextHeightFollows) {
    label.SetAutoSizeHeight(false);
    label.SetBounds(label.Width(), 100);
    Caption("a<br>b");
    EXPECT_EQ(label.Height(), 100);
    EXPECT_EQ(label.TextHeight(), 26);
}

// ---------------------------------------------------------------- alignment

struct AlignCase {
    TextAlign align;
    bool autoWidth;
    int leftOfAb;
};

class AlignTest : public ::testing::TestWithParam<AlignCase>, public test::LabelFixture {};

TEST_P(AlignTest, ShiftsEachLine) {
    if (!GetParam().autoWidth) {
        label.SetAutoSizeWidth(false);
        label.SetBounds(101, 13);
    }
    label.SetTextAlignment(GetParam().align);
    Caption("ab<br>abcd");
    EXPECT_EQ(At("ab").Bounds.Left, GetParam().leftOfAb);
    if (GetParam().autoWidth) {
        EXPECT_EQ(At("abcd").Bounds.Left, 0); // the widest line sets the width
    }
}

// "ab" is 14 wide. With autosizing, the room is the 28 of "abcd", which leaves 14 to share: 7 when
// centred. In the fixed width of 101 the rest is 87, and the odd number shows that centring rounds
// down, from 43.5 to 43.
INSTANTIATE_TEST_SUITE_P(Layout, AlignTest,
                         ::testing::Values(AlignCase{TextAlign::Left, true, 0},
                                           AlignCase{TextAlign::Center, true, 7},
                                           AlignCase{TextAlign::Right, true, 14},
                                           AlignCase{TextAlign::Center, false, 43},
                                           AlignCase{TextAlign::Right, false, 87}));

// ---------------------------------------------------------------- when layout runs

TEST_F(LayoutTest, SettingACurrentValueDoesNotLayOutAgain) {
    // The setters up to the next count pass the values the label already has. A layout has to
    // measure text, so an unchanged number of measuring calls means that none ran.
    Caption("a\tb");
    const long before = measurer.MeasureCalls();
    label.SetTabWidth(8);
    label.SetCompressSpaces(false);
    label.SetMaxWidth(0);
    label.SetAutoSizeWidth(true);
    label.SetTextAlignment(TextAlign::Left);
    EXPECT_EQ(measurer.MeasureCalls(), before);
    // A real change lays out at once, without a new caption: the tab is now four spaces, 28 wide.
    label.SetTabWidth(4);
    EXPECT_GT(measurer.MeasureCalls(), before);
    EXPECT_EQ(At("b").Bounds.Left, 7 + 28);
}

TEST_F(LayoutTest, OwnerWidthChangeLaysOutAndReportsIt) {
    label.SetAutoSizeWidth(false);
    Caption("aaaa bbbb cccc");
    int widthEvents = 0;
    int heightEvents = 0;
    // The handlers are attached after the caption, so events from its own layout are not counted.
    label.OnWidthChanged = [&] { ++widthEvents; };
    label.OnHeightChanged = [&] { ++heightEvents; };
    label.SetBounds(70, label.Height());
    EXPECT_EQ(widthEvents, 1);
    EXPECT_EQ(heightEvents, 1);
    EXPECT_EQ(label.Height(), 26);
    label.SetBounds(70, 26); // nothing changed
    EXPECT_EQ(widthEvents, 1);
    // All 98 pixels fit on one line again, so the height goes back to 13.
    label.SetBounds(500, 26);
    EXPECT_EQ(label.Height(), 13);
    EXPECT_EQ(widthEvents, 2);
}

TEST_F(LayoutTest, AutoSizeRaisesSizeEventsOnlyOnChange) {
    int widthEvents = 0;
    std::vector<std::pair<int, int>> applied;
    label.OnWidthChanged = [&] { ++widthEvents; };
    label.OnApplySize = [&](int w, int h) { applied.emplace_back(w, h); };
    Caption("abc");
    EXPECT_EQ(widthEvents, 1);
    ASSERT_FALSE(applied.empty());
    EXPECT_EQ(applied.back(), std::make_pair(21, 13));
    // The setter and the two calls below it run layout three times, yet only one more event is
    // due, for the step from 21 to 7.
    label.SetMaxWidth(7);
    label.LayoutLines();
    label.LayoutLines();
    EXPECT_EQ(label.Width(), 7);
    EXPECT_EQ(widthEvents, 2); // widest line stays 21 > 7, but the width no longer changes
}

// The handler calls LayoutLines while a layout is still running. The request is remembered and not
// carried out on the spot, which would nest one layout in another; BeginPaint then deals with it
// and clears the mark.
TEST_F(LayoutTest, LayoutRequestedDuringLayoutIsPendingUntilPaint) {
    Caption("abc");
    int nested = 0;
    label.OnWidthChanged = [&] {
        ++nested;
        label.LayoutLines();
    };
    Caption("abcdef");
    EXPECT_EQ(nested, 1);
    EXPECT_TRUE(label.LayoutPending());
    EXPECT_TRUE(label.BeginPaint());
    EXPECT_FALSE(label.LayoutPending());
}

TEST_F(LayoutTest, PlatformClampingTheSizeMarksLayoutPending) {
    // The platform refuses the autosized width (a fixed width of 30) and reports it back.
    label.OnApplySize = [&](int, int h) { label.SetBounds(30, h); };
    // The text asks for 9 * 7 = 63, and the handler answers with 30 from inside the layout. The 30
    // is kept, and as the lines were made for another width, a new layout is left pending.
    Caption("aaaa bbbb");
    EXPECT_TRUE(label.LayoutPending());
    EXPECT_EQ(label.Width(), 30);
}

// A guard left set by the exception would block later work without any error, so the test sets
// another caption and expects its width.
TEST_F(LayoutTest, ExceptionFromAnEventClearsTheGuards) {
    Caption("abc");
    label.OnWidthChanged = [] { throw std::runtime_error("handler"); };
    EXPECT_THROW(Caption("abcdef"), std::runtime_error);
    // Removed first, because going from "abcdef" to "x y" changes the width again and would throw
    // once more.
    label.OnWidthChanged = nullptr;
    Caption("x y");
    EXPECT_EQ(label.Width(), 21); // later rebuilds and layouts run
    EXPECT_TRUE(label.BeginPaint());
}

TEST_F(LayoutTest, HeightForWidthLeavesTheLayoutAlone) {
    FixedWidth(200);
    Caption("aaaa bbbb cccc");
    // A copy, not a reference, since a reference would compare the bounds with themselves.
    const auto before = At("cccc").Bounds;
    // The text of 98 is one line at 200 but two at 70, so 2 * 13 = 26 is returned while the label
    // stays at 13.
    EXPECT_EQ(label.HeightForWidth(70), 26);
    EXPECT_EQ(At("cccc").Bounds, before);
    EXPECT_EQ(label.Height(), 13);
}

} // namespace
} // namespace lx40
