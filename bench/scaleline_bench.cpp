// The line analyser against the virtual scale over every baud rate of `bd` x every frame of
// `pr` x each of the first four formats: the share it names right and the line time it takes to decide (median
// and max, in line seconds: over a real port they are wall seconds). "Right": the sender's
// rate, its frame named or listed among those a receiver cannot tell apart and, for frames of
// 7 and 8 data bits (the ones text survives), a display set by the proposal showing every record
// of the cycle as the format's own settings do. Beside it the model's own speed.
#include "display/ScaleRecord.h"
#include "scaleline/ModelListener.h"
#include "settings/PacketFields.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

using namespace lx40;

bool namedRight(const LineAnalysis& a, const LineSetting& sender, const ScaleFormat& f) {
    // A line whose records no settings show (text does not survive 5 or 6 data bits) is named
    // with its verdict "does not fit".
    const bool named = a.verdict == AnalysisVerdict::Decided ||
                       (a.verdict == AnalysisVerdict::DoesNotFit && sender.frame.dataBits < 7);
    if (!named || a.line.baud != sender.baud)
        return false;
    const bool listed = std::any_of(a.sameAtReceiver.begin(), a.sameAtReceiver.end(),
                                    [&](const LineFrame& g) { return sameFrame(g, sender.frame); });
    if (!sameFrame(a.line.frame, sender.frame) && !listed)
        return false;
    if (sender.frame.dataBits < 7)
        return true;
    return a.verdict == AnalysisVerdict::Decided &&
           shownRightShare(f, a.apply(DisplaySettings{}), WeightSequence{},
                           2 * WeightSequence::kCycleRecords) == 1.0;
}

void analyseEveryLine(benchmark::State& state, bool eightDataBits) {
    std::vector<double> seconds, seconds78;
    std::size_t right = 0, all = 0, right78 = 0, all78 = 0;
    for (auto _ : state) {
        seconds.clear();
        seconds78.clear();
        right = all = right78 = all78 = 0;
        for (int bd = 0; baudRate(bd); ++bd)
            for (int pr = 0; frameFormat(pr); ++pr)
                for (const ScaleFormat& f : scaleFormats().first(kFirstFormats)) {
                    const LineSetting sender{*baudRate(bd), *frameFormat(pr)};
                    ModelListener line(sender, f, WeightSequence{});
                    if (eightDataBits)
                        line.hearAtEightDataBits();
                    const LineAnalysis a = analyseLine(line);
                    const bool ok = namedRight(a, sender, f);
                    right += ok;
                    ++all;
                    if (sender.frame.dataBits >= 7) {
                        right78 += ok;
                        ++all78;
                        seconds78.push_back(a.secondsListened);
                    }
                    seconds.push_back(a.secondsListened);
                }
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(seconds78.begin(), seconds78.end());
    state.counters["cases"] = static_cast<double>(all);
    state.counters["right_share"] = static_cast<double>(right) / static_cast<double>(all);
    state.counters["right_share_7_8_bits"] =
        static_cast<double>(right78) / static_cast<double>(all78);
    state.counters["right_share_5_6_bits"] =
        static_cast<double>(right - right78) / static_cast<double>(all - all78);
    state.counters["line_s_median"] = seconds[seconds.size() / 2];
    state.counters["line_s_max"] = seconds.back();
    state.counters["line_s_median_7_8_bits"] = seconds78[seconds78.size() / 2];
    state.counters["line_s_max_7_8_bits"] = seconds78.back();
}

void BM_AnalyserEveryLine(benchmark::State& state) {
    analyseEveryLine(state, false);
}
BENCHMARK(BM_AnalyserEveryLine)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same over a receiver fixed at 8 data bits without parity (a pseudo terminal): frames of
// fewer than 10 bits fall out of step with it.
void BM_AnalyserEveryLineEightBitListener(benchmark::State& state) {
    analyseEveryLine(state, true);
}
BENCHMARK(BM_AnalyserEveryLineEightBitListener)->Iterations(1)->Unit(benchmark::kMillisecond);

// The library of indicator layouts, each at 10 records a second (the model's 0.05 s gap and
// the record's own time) over 9600 8N1, 2400 7E1 and 19200 8N2 heard at 8 data bits: per
// format the share of the records the display set by the proposal shows as the format's own
// settings do (0 where it does not fit), "how sure", whether it answered "does not fit", hk
// found, and the line seconds to decide (the median of the three lines).
void BM_AnalyserLibrary(benchmark::State& state) {
    const ScaleFormat& f = scaleFormats()[static_cast<std::size_t>(state.range(0))];
    struct Line {
        LineSetting setting;
        bool eightBits;
    };
    const Line lines[] = {{{9600, {8, 'N', 1}}, false},
                          {{2400, {7, 'E', 1}}, false},
                          {{19200, {8, 'N', 2}}, true}};
    double shown = 0, sure = 0, notFit = 0, hk = 0, worstShown = 1, worstSureBelow95 = 0;
    std::vector<double> seconds;
    for (auto _ : state) {
        shown = sure = notFit = hk = 0;
        worstShown = 1;
        worstSureBelow95 = 0;
        seconds.clear();
        for (const Line& l : lines) {
            const double gap = std::max(0.0, 0.1 - static_cast<double>(f.record({}).size()) *
                                                       UartSender(l.setting).characterSeconds());
            ModelListener m(l.setting, f, WeightSequence{}, gap);
            if (l.eightBits)
                m.hearAtEightDataBits();
            const LineAnalysis a = analyseLine(m);
            const double right = a.verdict == AnalysisVerdict::Decided
                                     ? shownRightShare(f, a.apply(DisplaySettings{}),
                                                       WeightSequence{},
                                                       4 * WeightSequence::kCycleRecords)
                                     : 0;
            shown += right / 3;
            worstShown = std::min(worstShown, right);
            sure += a.confidence / 3;
            if (right < 0.95)
                worstSureBelow95 = std::max(worstSureBelow95, a.confidence);
            notFit += (a.verdict == AnalysisVerdict::DoesNotFit) / 3.0;
            hk += (a.hk >= 0) / 3.0;
            seconds.push_back(a.secondsListened);
        }
    }
    std::sort(seconds.begin(), seconds.end());
    state.SetLabel(std::string(f.name) + (f.showable ? "" : " (no settings show it)"));
    state.counters["shown_right"] = shown;
    state.counters["shown_right_worst"] = worstShown;
    state.counters["how_sure"] = sure;
    state.counters["how_sure_max_below_95"] = worstSureBelow95;
    state.counters["does_not_fit"] = notFit;
    state.counters["hk_found"] = hk;
    state.counters["line_s_median"] = seconds[seconds.size() / 2];
}
BENCHMARK(BM_AnalyserLibrary)
    ->DenseRange(0, static_cast<int>(scaleFormats().size()) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// A usual line, start to proposal.
void BM_AnalyserOneLine(benchmark::State& state) {
    double line = 0;
    for (auto _ : state) {
        ModelListener m({9600, {8, 'N', 1}}, *findScaleFormat("stgs"), WeightSequence{});
        const LineAnalysis a = analyseLine(m);
        benchmark::DoNotOptimize(a.confidence);
        line = a.secondsListened;
    }
    state.counters["line_s"] = line;
}
BENCHMARK(BM_AnalyserOneLine)->Unit(benchmark::kMicrosecond);

// The model: line seconds sent and received per wall second at 57600 baud (the busiest rate).
void BM_ModelLine(benchmark::State& state) {
    ModelListener m({57600, {8, 'N', 1}}, *findScaleFormat("stx"), WeightSequence{}, 0.001);
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes += m.listen({57600, {8, 'N', 1}}, 1.0).bytes.size();
    state.counters["line_s_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["bytes_per_s"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
