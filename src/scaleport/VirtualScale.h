// The sending side of a virtual scale: records of one format with the weights of a sequence,
// sent at one line setting back to back with an idle gap, in line time from the start; and what
// a receiver at another setting (the listening program's) makes of them, character by character,
// by the line model. Owned by one thread.
#pragma once

#include "scaleline/ScaleFormats.h"
#include "scaleline/UartLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lx40 {

class VirtualScale {
public:
    // The idle line between two records.
    static constexpr double kRecordGapSeconds = 0.05;

    VirtualScale(LineSetting sender, const ScaleFormat& format, WeightSequence weights,
                 double gapSeconds = kRecordGapSeconds);

    // The next record's bytes, for a port that sends them at the sender's setting itself.
    std::string nextRecord();
    // How long a record and the gap after it take on the line.
    double lineSeconds(const std::string& record) const;

    // Every record that has left the line by `now` (seconds from the start), as a receiver at
    // `receiver` gets it; a change of the receiver's setting starts a new receiver, on the idle
    // line between two records. A scale that fell more than a second behind (the program was
    // held up) skips ahead: those records were sent to nobody.
    std::vector<UartByte> receivedBy(double now, const LineSetting& receiver);

    std::uint64_t recordsSent() const { return m_next; }
    const LineSetting& sender() const { return m_sender.setting(); }

private:
    UartSender m_sender;
    const ScaleFormat* m_format;
    WeightSequence m_weights;
    double m_gap;
    std::uint64_t m_next = 0;
    double m_lineTime = 0; // when the next record begins
    std::optional<UartReceiver> m_receiver;
};

} // namespace lx40
