/*
 * Plays a line's levels from memory into a receiver, so a listen takes no real time. generate()
 * appends the next stretch to m_runs as runs of high or low level; listenUntil() feeds those runs
 * to a UartReceiver of its own and calls generate() when they run out. m_next and m_usedOfNext
 * hold the place between listens, so the next listen goes on mid-run where the last one stopped.
 */
#include "scaleline/ModelListener.h"

#include <algorithm>

namespace lx40 {

namespace {
constexpr double kNoiseSlot = 1.0 / 115200;
constexpr double kStretch = 0.05; // seconds of silence or noise generated at a time
constexpr double kAskEvery = 0.002; // line seconds between two questions of a listen's `enough`
} // namespace

// Keeps a pointer to `format`, not a copy, so the format must outlive the listener.
ModelListener::ModelListener(LineSetting sender, const ScaleFormat& format,
                             WeightSequence weights, double gapSeconds)
    : m_kind(Kind::Scale), m_sender(sender), m_format(&format), m_weights(weights),
      m_gap(gapSeconds) {}

// m_format stays null here; generate() follows it for Kind::Scale alone.
ModelListener::ModelListener(Kind kind, std::uint32_t seed) : m_kind(kind), m_rng(seed) {}

ModelListener ModelListener::silentLine() {
    return ModelListener(Kind::Silent);
}

ModelListener ModelListener::noiseLine(std::uint32_t seed) {
    return ModelListener(Kind::Noise, seed);
}

void ModelListener::changeSettingAfter(double seconds, LineSetting next) {
    m_change = std::make_pair(seconds, next);
}

void ModelListener::changeWeightsAfter(double seconds, WeightSequence next) {
    m_weightChange = std::make_pair(seconds, next);
}

void ModelListener::generate() {
    m_runs.erase(m_runs.begin(), m_runs.begin() + static_cast<std::ptrdiff_t>(m_next));
    m_next = 0;
    std::vector<LineRun> more;
    switch (m_kind) {
    case Kind::Scale: {
        const LineSetting& s =
            m_change && m_generated >= m_change->first ? m_change->second : m_sender;
        UartSender::idle(m_gap, more);
        // Stored as the index plus one, so that 0 can mean the change has not begun. If it begins
        // at record 7, this holds 8: record 7 takes reading 7 + 1 - 8 = 0 of the new sequence,
        // record 8 takes reading 1.
        if (m_weightChange && m_generated >= m_weightChange->first && m_weightChangeAt == 0)
            m_weightChangeAt = m_record + 1;
        const ScaleReading reading =
            m_weightChangeAt > 0 ? m_weightChange->second.at(m_record + 1 - m_weightChangeAt)
                                 : m_weights.at(m_record);
        ++m_record;
        UartSender(s).send(m_format->record(reading), more);
        break;
    }
    case Kind::Silent:
        UartSender::idle(kStretch, more);
        break;
    case Kind::Noise:
        // About 5760 slots; one at the level of the slot before lengthens that run.
        for (double t = 0; t < kStretch; t += kNoiseSlot) {
            const bool high = (m_rng() & 1u) != 0;
            if (!more.empty() && more.back().high == high)
                more.back().seconds += kNoiseSlot;
            else
                more.push_back({high, kNoiseSlot});
        }
        break;
    }
    for (const LineRun& r : more)
        m_generated += r.seconds;
    m_runs.insert(m_runs.end(), more.begin(), more.end());
}

LineListener::Heard ModelListener::listen(const LineSetting& setting, double seconds) {
    return listenUntil(setting, seconds, {});
}

LineListener::Heard ModelListener::listenUntil(const LineSetting& setting, double seconds,
                                               const Enough& enough) {
    Heard heard;
    UartReceiver rx(m_eightBits ? LineSetting{setting.baud, {8, 'N', setting.frame.stopBits}}
                                : setting);
    std::vector<LineRun> piece;
    double pieceSeconds = 0;
    double left = std::max(0.0, seconds);
    while (left > 0) {
        if (m_next == m_runs.size())
            generate();
        const LineRun& r = m_runs[m_next];
        // Asked about, a listen is fed in steps of kAskEvery (a run of idle line too).
        const double take = std::min({left, r.seconds - m_usedOfNext,
                                      enough ? kAskEvery - pieceSeconds : left});
        piece.push_back({r.high, take});
        pieceSeconds += take;
        left -= take;
        m_usedOfNext += take;
        // A run taken in part stays at m_next, and its rest is heard in the next step or listen.
        if (m_usedOfNext >= r.seconds) {
            ++m_next;
            m_usedOfNext = 0;
        }
        // Without `enough` the runs are fed in batches of 4096, which bounds `piece` in a long
        // listen.
        if (piece.size() >= 4096 || (enough && pieceSeconds >= kAskEvery)) {
            rx.feed(piece, heard.bytes);
            piece.clear();
            pieceSeconds = 0;
            // Not asked once the time is up. On a break `piece` is already empty, so the feed
            // after the loop adds no level twice.
            if (enough && left > 0 && enough(heard.bytes, std::max(0.0, seconds) - left))
                break;
        }
    }
    rx.feed(piece, heard.bytes);
    const double listened = std::max(0.0, seconds) - left;
    m_now += listened;
    heard.seconds = listened;
    return heard;
}

} // namespace lx40
