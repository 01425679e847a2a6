// A LineListener over the line model: a virtual scale sending one format at one setting, its
// records one after another with `gapSeconds` of idle line before each, heard by a receiver at
// whatever setting the analyser asks for, in line time (no waiting). The line goes on between
// listens: a listen hears what the line carries from where the last one ended, and what fell
// between a receiver's setting and its first start edge is lost as on a real port. Variants for
// the edge cases: a silent line, noise, a sender that changes its setting. For the analyser's
// tests, the bench and the windows' tests. One thread at a time.
#pragma once

#include "scaleline/LineAnalyser.h"
#include "scaleline/ScaleFormats.h"

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace lx40 {

class ModelListener : public LineListener {
public:
    ModelListener(LineSetting sender, const ScaleFormat& format, WeightSequence weights,
                  double gapSeconds = 0.05);
    static ModelListener silentLine();                  // idle high, never a byte
    static ModelListener noiseLine(std::uint32_t seed); // random levels every 1/115200 s

    // From the first record that starts `seconds` or later into the line, the scale sends at
    // `next` (the same format and weights).
    void changeSettingAfter(double seconds, LineSetting next);
    // From the first record that starts `seconds` or later into the line, the scale sends
    // `next` (from its first reading on): a pause ("error" for an overload), a new load.
    void changeWeightsAfter(double seconds, WeightSequence next);

    // Hears as a pseudo terminal does: at 8 data bits without parity whatever is asked (the baud
    // rate and stop bits as asked); setsDataBitsAndParity() is then false.
    void hearAtEightDataBits() { m_eightBits = true; }

    Heard listen(const LineSetting& setting, double seconds) override;
    // Asks `enough` every 2 ms of line time; the line it was not listened to is not used up.
    Heard listenUntil(const LineSetting& setting, double seconds, const Enough& enough) override;
    bool setsDataBitsAndParity() const override { return !m_eightBits; }

    double lineSeconds() const { return m_now; } // the line listened to so far
    std::uint64_t recordsSent() const { return m_record; }

private:
    enum class Kind { Scale, Silent, Noise };
    explicit ModelListener(Kind kind, std::uint32_t seed = 0);
    void generate(); // the line's next stretch: a record and its gap, or silence, or noise

    Kind m_kind;
    LineSetting m_sender;
    const ScaleFormat* m_format = nullptr;
    WeightSequence m_weights;
    double m_gap = 0.05;
    std::optional<std::pair<double, LineSetting>> m_change;
    std::optional<std::pair<double, WeightSequence>> m_weightChange;
    std::uint64_t m_weightChangeAt = 0; // the record index where m_weightChange began
    std::mt19937 m_rng;
    std::vector<LineRun> m_runs; // generated, not yet heard from m_next on
    std::size_t m_next = 0;
    double m_usedOfNext = 0;     // seconds of m_runs[m_next] already past
    double m_generated = 0;      // line time up to the end of m_runs
    double m_now = 0;
    std::uint64_t m_record = 0;
    bool m_eightBits = false;
};

} // namespace lx40
