// TMDLabel against QLabel (Qt rich text) on the two instruction captions: parse and layout,
// layout alone at a new width, and the re-layout of one hover change. Prints the ratios.
#include "gui/LabelCaptions.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

// UTF-8 because `setCaptionUTF8` takes it; `RichText` converts the same bytes back, so both label
// kinds start from one text.
QByteArray Caption(int which) {
    return (which == 0
                ? lx40::UploadInstructionCaption()
                : lx40::ClockInstructionCaption(lx40::ClockUploadButtonCaption(),
                                                lx40::SupportLinkText(lx40::supportAddress())))
        .toUtf8();
}

// The same text as Qt rich text: the markup used here is HTML apart from the link.
QString RichText(int which) {
    QString html = QString::fromUtf8(Caption(which));
    // Matches the bare `<a>` exactly; QLabel needs an `href` to treat the word as a link.
    html.replace("<a>", QString("<a href=\"%1\">").arg(lx40::supportTarget().toString()));
    return html;
}

// Both label kinds take their width from here. The ratios compare like with like only while they
// wrap the text at the same width.
int Width(int which) {
    return which == 0 ? 633 : 529;
}

std::unique_ptr<TMDLabel> MakeLabel(int which) {
    auto label = std::make_unique<TMDLabel>();
    label->setAutoSizeWidth(false);
    label->useStandardLinkFonts(11);
    label->resize(Width(which), 13);
    label->show(); // width changes of a shown widget reach it at once
    return label;
}

// The format is set explicitly so that QLabel does not have to guess whether the text is rich, and
// word wrap is on because its height depends on the width only then.
std::unique_ptr<QLabel> MakeQLabel(int which) {
    auto label = std::make_unique<QLabel>();
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFixedWidth(Width(which));
    label->show();
    return label;
}

void BM_TMDLabel_ParseLayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto label = MakeLabel(which);
    const QByteArray a = Caption(which);
    const QByteArray b = a + " ";
    bool flip = false;
    for (auto _ : state) {
        // `flip` starts false, so the first pass sets `a`, the second `b`, and the text differs
        // from the previous one every time.
        label->setCaptionUTF8((flip = !flip) ? a : b);
        benchmark::DoNotOptimize(label->textHeight());
    }
}

void BM_QLabel_ParseLayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto label = MakeQLabel(which);
    const QString a = RichText(which);
    const QString b = a + " ";
    bool flip = false;
    for (auto _ : state) {
        label->setText((flip = !flip) ? a : b);
        // Asking for the height puts the layout at this width inside the measured time, as
        // `textHeight()` does for TMDLabel.
        benchmark::DoNotOptimize(label->heightForWidth(Width(which)));
    }
}

// A new label every time: no width is known yet (the first layout of a window).
void BM_TMDLabel_Cold(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const QByteArray caption = Caption(which);
    for (auto _ : state) {
        // Construction, `show()` and destruction all fall inside the timed loop here.
        // `BM_QLabel_Cold` does the same, so the two stay comparable.
        auto label = MakeLabel(which);
        label->setCaptionUTF8(caption);
        benchmark::DoNotOptimize(label->textHeight());
    }
}

void BM_QLabel_Cold(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const QString text = RichText(which);
    for (auto _ : state) {
        auto label = MakeQLabel(which);
        label->setText(text);
        benchmark::DoNotOptimize(label->heightForWidth(Width(which)));
    }
}

void BM_TMDLabel_Relayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto label = MakeLabel(which);
    label->setCaptionUTF8(Caption(which));
    int delta = 0;
    for (auto _ : state) {
        delta ^= 1;
        // For the upload caption the width goes 632, 633, 632, ...; the height is passed back
        // unchanged.
        label->resize(Width(which) - delta, label->height());
        benchmark::DoNotOptimize(label->textHeight());
    }
}

void BM_QLabel_Relayout(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    auto label = MakeQLabel(which);
    label->setText(RichText(which));
    int delta = 0;
    for (auto _ : state) {
        delta ^= 1;
        // The widget itself keeps its fixed width; only the width asked about changes, 528 and 529
        // for the clock caption.
        benchmark::DoNotOptimize(label->heightForWidth(Width(which) - delta));
    }
}

// One hover change: the pointer enters the link word (a full re-layout in the hover font).
void BM_TMDLabel_HoverRelayout(benchmark::State& state) {
    auto label = MakeLabel(1);
    label->setCaptionUTF8(Caption(1));
    (void)label->grab(); // a paint hands out the link rectangles
    // Valid only after the `grab()` above. Rectangles are looked up from 0, while the hover query
    // below names the same link as 1.
    const QPoint on = label->linkItemRect(0).center();
    const QPoint off(1, 1);
    bool inside = false;
    for (auto _ : state) {
        inside = !inside;
        const QPoint p = inside ? on : off;
        QMouseEvent move(QEvent::MouseMove, p, label->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // `sendEvent` delivers before it returns, so the event may live on the stack and the hover
        // state can be read on the next line.
        QCoreApplication::sendEvent(label.get(), &move);
        benchmark::DoNotOptimize(label->isLinkHovered(1));
    }
    // `inside` holds the last position sent: true after an odd number of passes, false after an
    // even one. A mismatch means the moves did not change the hover, and the time would say
    // nothing about a re-layout.
    if (label->isLinkHovered(1) != inside) {
        state.SkipWithError("hover did not follow the pointer");
    }
}

BENCHMARK(BM_TMDLabel_ParseLayout)->Arg(0)->Arg(1);
BENCHMARK(BM_QLabel_ParseLayout)->Arg(0)->Arg(1);
BENCHMARK(BM_TMDLabel_Cold)->Arg(0)->Arg(1);
BENCHMARK(BM_QLabel_Cold)->Arg(0)->Arg(1);
BENCHMARK(BM_TMDLabel_Relayout)->Arg(0)->Arg(1);
BENCHMARK(BM_QLabel_Relayout)->Arg(0)->Arg(1);
// No argument: it uses the clock caption alone, and having no QLabel counterpart it gets no ratio
// line.
BENCHMARK(BM_TMDLabel_HoverRelayout);

// Keeps the CPU time of every run so that main can print TMDLabel / QLabel.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (!run.error_occurred) {
                // Keyed by the full name with its argument, such as `BM_QLabel_Cold/1`. The time
                // is per iteration; if a name is reported again, the later run replaces the
                // earlier.
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
            }
        }
        // The base class prints the usual table; without this call only the ratios would appear.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

// Written out instead of `BENCHMARK_MAIN` because widgets need a QApplication first and the ratios
// need the reporter's times afterwards.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to come before QApplication, which picks its platform plugin on construction. A
        // value set by the caller wins.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const char* names[] = {"upload caption (MDLabel3)", "clock caption (MDLabel1)"};
    for (const char* kind : {"ParseLayout", "Cold", "Relayout"}) {
        for (int which = 0; which < 2; ++which) {
            // Gives for example `Cold/0`, which with the prefixes below must spell the registered
            // benchmark names; renaming a benchmark silently drops its ratio.
            const std::string suffix = std::string(kind) + "/" + std::to_string(which);
            const auto ours = reporter.times.find("BM_TMDLabel_" + suffix);
            const auto qt = reporter.times.find("BM_QLabel_" + suffix);
            // Benchmarks left out by a filter or ended with an error have no entry, so their pair
            // is skipped; the last test avoids a division by zero.
            if (ours != reporter.times.end() && qt != reporter.times.end() && qt->second > 0) {
                // Below 1 TMDLabel used less CPU time; 0.50 means half of QLabel's.
                std::printf("%-12s %-26s TMDLabel / QLabel = %.2f\n", kind, names[which],
                            ours->second / qt->second);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
