/*
 * Plays records onto a modelled UART line and returns what a receiver makes of them. In receivedBy
 * a record goes from the format through the sender into line runs, which a receiver kept between
 * calls decodes.
 */
#include "scaleport/VirtualScale.h"

namespace lx40 {

namespace {
constexpr double kMostBehindSeconds = 1.0;
}

VirtualScale::VirtualScale(LineSetting sender, const ScaleFormat& format, WeightSequence weights,
                           double gapSeconds)
    : m_sender(sender), m_format(&format), m_weights(std::move(weights)), m_gap(gapSeconds) {}

std::string VirtualScale::nextRecord() {
    return m_format->record(m_weights.at(m_next++));
}

double VirtualScale::lineSeconds(const std::string& record) const {
    return static_cast<double>(record.size()) * m_sender.characterSeconds() + m_gap;
}

std::vector<UartByte> VirtualScale::receivedBy(double now, const LineSetting& receiver) {
    std::vector<UartByte> out;
    // Only the clock jumps, not m_next: with now at 10 and the line at 4, the line moves to 9 and
    // the next weight in turn follows.
    if (now - m_lineTime > kMostBehindSeconds)
        m_lineTime = now - kMostBehindSeconds;
    for (;;) {
        // Built without advancing m_next, because a record that does not fit yet is tried again on
        // the next call.
        const std::string record = m_format->record(m_weights.at(m_next));
        const double seconds = lineSeconds(record);
        if (m_lineTime + seconds > now)
            break;
        std::vector<LineRun> runs;
        if (!m_receiver || !(m_receiver->setting() == receiver)) {
            // The line was idle for the gap before this record: the new receiver sees it high.
            m_receiver.emplace(receiver);
            UartSender::idle(m_gap, runs);
        }
        m_sender.send(record, runs);
        UartSender::idle(m_gap, runs);
        m_receiver->feed(runs, out);
        m_lineTime += seconds;
        ++m_next;
    }
    return out;
}

} // namespace lx40
