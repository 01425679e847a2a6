/*
 * Feeds oversized and malformed captions to the label and checks that the result still keeps its
 * geometry. Each case builds one caption and gives a width limit; the single test body then runs
 * it through parsing, layout, a paint without drawing and a round of pointer events before it
 * looks at lines and item bounds. The paint has to come before the pointer events, because it
 * hands out the hit rectangles they are tested against.
 */
#include "LabelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace lx40 {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    out.reserve(piece.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

// The caption is a function, so the large strings are built when a case runs and not when the
// tests are registered. A maxWidth of 0 skips the width check.
struct HostileCase {
    const char* name;
    std::function<std::string()> caption;
    int maxWidth;
};

class HostileCaptionTest : public ::testing::TestWithParam<HostileCase>,
                           public test::LabelFixture {};

// Whatever the caption, parse, layout, paint and the pointer end, and every painted item lies
// inside the laid-out text.
TEST_P(HostileCaptionTest, ParsesAndLaysOutWithinBounds) {
    label.SetMaxWidth(GetParam().maxWidth);
    label.SetCaptionUTF8(GetParam().caption());
    Paint();
    label.PointerMove(label.Width() / 2, label.Height() / 2);
    label.ButtonPress(MouseButton::Left, 1, 1);
    label.ButtonRelease(MouseButton::Left, 1, 1);
    label.PointerLeave();

    // Without this the loops below would pass on an empty layout, having checked nothing.
    ASSERT_FALSE(label.Lines().empty());
    EXPECT_GE(label.Width(), 0);
    EXPECT_EQ(label.Height(), label.TextHeight());
    if (GetParam().maxWidth > 0) {
        EXPECT_LE(label.Width(), GetParam().maxWidth);
    }
    for (const auto& line : label.Lines()) {
        for (const auto* item : line.Words) {
            EXPECT_GE(item->Bounds.Left, 0);
            // Equal edges are allowed, so an item may have no width.
            EXPECT_LE(item->Bounds.Left, item->Bounds.Right);
            EXPECT_GE(item->Bounds.Top, 0);
            EXPECT_LE(item->Bounds.Bottom, label.TextHeight());
        }
    }
}

// DeepNesting opens 6 tags 20000 times, 120000 in all, and closes none. In InvalidUtf8 the byte C3
// announces a second byte that never follows.
INSTANTIATE_TEST_SUITE_P(
    Hostile, HostileCaptionTest,
    ::testing::Values(
        HostileCase{"DeepNesting",
                    [] { return Repeat("<b><i><c:clred><bc:$00FF00><fs:12><a>", 20000) + "x"; }, 0},
        HostileCase{"ThousandsOfClosingTags", [] { return Repeat("</c></fs></bc></a>", 20000); },
                    0},
        HostileCase{"ManyLinks", [] { return Repeat("<a>w x</a> ", 20000); }, 400},
        HostileCase{"HugeNumbers",
                    [] {
                        return "<fs:99999999999999999999>a<t:99999999999999>b"
                               "<c:$FFFFFFFFFFFFFFFFFFFFFFFF>c<fs:999>d<t:$FFFF>e<tf:9999>f";
                    },
                    0},
        HostileCase{"ControlCharacters",
                    [] {
                        std::string s;
                        for (int c = 1; c < 32; ++c) {
                            s += static_cast<char>(c);
                            s += "<b>";
                        }
                        // The zero byte is added as a counted string, since a plain literal would
                        // end at it.
                        return s + std::string(1, '\0') + "\x7f";
                    },
                    0},
        HostileCase{"InvalidUtf8", [] { return Repeat("<b>\xC3", 1000); }, 0},
        HostileCase{"HugeWordWithEllipsis", [] { return std::string(100000, 'w'); }, 100},
        HostileCase{"ManyBreaks", [] { return Repeat("<br>", 20000); }, 0},
        HostileCase{"ManyTabs", [] { return Repeat("<t>\t<dsp>", 20000); }, 0},
        HostileCase{"UnfinishedTarget", [] { return "<a:" + std::string(100000, 'x'); }, 0},
        HostileCase{"OpeningBrackets", [] { return std::string(100000, '<'); }, 0},
        HostileCase{"BrokenTags", [] { return Repeat("<bx", 30000) + " y"; }, 0},
        HostileCase{"Ampersands", [] { return Repeat("&a", 50000) + Repeat("&", 50000); }, 0},
        HostileCase{"IndentBeyondMaxWidth", [] { return Repeat("<tf:500>word ", 5000); }, 50}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lx40
