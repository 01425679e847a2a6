// The label core alone (fixed measurer): parse and layout of both instruction captions,
// a layout at a new width, and the re-layout of one hover change.
#include "gui/LabelCaptions.h"
#include "richlabel/FixedMeasurer.h"
#include "richlabel/MDLabelCore.h"

#include <benchmark/benchmark.h>

namespace {

// Any `which` other than 0 selects the clock caption, the one that carries a link.
std::string Caption(int which) {
    return which == 0 ? lx40::UploadInstructionCaption().toStdString()
                      : lx40::ClockInstructionCaption(lx40::ClockUploadButtonCaption(),
                                                      QStringLiteral("https://example.com/lx40"))
                            .toStdString();
}

struct Label {
    explicit Label(int which) {
        core.SetAutoSizeWidth(false);
        core.SetBounds(which == 0 ? 633 : 529, 13);
        core.HandleCreated();
    }
    lx40::FixedMeasurer measurer;
    // Built on a reference to `measurer`, so `measurer` has to stay declared above it: members are
    // constructed in declaration order.
    lx40::MDLabelCore core{measurer};
};

void BM_Core_ParseLayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Label label(which);
    const std::string a = Caption(which);
    // The trailing space makes the two captions differ, so no pass sets the text the label already
    // holds.
    const std::string b = a + " ";
    bool flip = false;
    for (auto _ : state) {
        label.core.SetCaptionUTF8((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(label.core.TextHeight());
    }
}

void BM_Core_Relayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Label label(which);
    label.core.SetCaptionUTF8(Caption(which));
    const int width = label.core.Width();
    int delta = 0;
    for (auto _ : state) {
        // Runs 1, 0, 1, ..., so each pass, the first included, asks for a width one pixel away
        // from the last.
        delta ^= 1;
        label.core.SetBounds(width - delta, label.core.Height());
        benchmark::DoNotOptimize(label.core.TextHeight());
    }
}

void BM_Core_HoverRelayout(benchmark::State& state) {
    Label label(1);
    label.core.SetCaptionUTF8(Caption(1));
    // The hit list is read right after this paint; the empty callback means nothing is drawn.
    // `front()` below needs at least one link item, which is why the clock caption is used.
    label.core.PaintItems({});
    const auto& b = label.core.HitList().front().Bounds;
    const int x = (b.Left + b.Right) / 2;
    const int y = (b.Top + b.Bottom) / 2;
    bool inside = false;
    for (auto _ : state) {
        // The first pass moves onto the link's middle, the next to (1, 1), so each pass crosses
        // the link's edge.
        inside = !inside;
        label.core.PointerMove(inside ? x : 1, inside ? y : 1);
        benchmark::DoNotOptimize(label.core.IsLinkHovered(1));
    }
}

BENCHMARK(BM_Core_ParseLayout)->Arg(0)->Arg(1);
BENCHMARK(BM_Core_Relayout)->Arg(0)->Arg(1);
BENCHMARK(BM_Core_HoverRelayout);

} // namespace

BENCHMARK_MAIN();
