/*
 * Passes line bytes to the receiver and has the display judge each packet that comes out.
 * TakeBytes, Tick, Restart and Finish differ in when they empty the receiver; the packets go
 * through Judge, which returns one report for each, in the order received.
 */
#include "display/DisplaySession.h"

namespace lx40 {

DisplaySession::DisplaySession(DisplaySettings stored, std::uint32_t listenBaud)
    : m_display(std::move(stored), listenBaud) {}

std::vector<PacketReport> DisplaySession::Judge(std::vector<ReceivedPacket> packets, Millis now,
                                                std::optional<std::uint32_t> lineBaud) {
    std::vector<PacketReport> reports;
    reports.reserve(packets.size());
    for (ReceivedPacket& p : packets) {
        PacketReport r;
        r.verdict = m_display.TakePacket(p, now, lineBaud);
        r.sinceRestart = m_display.SinceRestart(now);
        r.lineBaud = lineBaud;
        // Moved last, because TakePacket above still needs p.
        r.packet = std::move(p);
        reports.push_back(std::move(r));
    }
    return reports;
}

std::vector<PacketReport> DisplaySession::TakeBytes(std::string_view bytes, Millis now,
                                                    std::optional<std::uint32_t> lineBaud) {
    if (bytes.empty())
        return Tick(now, lineBaud);
    // Each chunk starts the quiet time anew: with bytes at 1000 and 1250, a packet still
    // unfinished is flushed by a Tick from 1550 on, not from 1300.
    m_lastByte = now;
    return Judge(m_receiver.Feed(bytes), now, lineBaud);
}

std::vector<PacketReport> DisplaySession::Tick(Millis now, std::optional<std::uint32_t> lineBaud) {
    if (m_receiver.Idle() || now - m_lastByte < kQuietMs)
        return {};
    return Judge(m_receiver.Flush(), now, lineBaud);
}

std::vector<PacketReport> DisplaySession::Restart(Millis now,
                                                  std::optional<std::uint32_t> lineBaud) {
    // Must come before the display restarts, or the held packet would be judged against the new
    // window.
    std::vector<PacketReport> reports = Finish(now, lineBaud);
    m_display.Restart(now);
    return reports;
}

std::vector<PacketReport> DisplaySession::Finish(Millis now,
                                                 std::optional<std::uint32_t> lineBaud) {
    return Judge(m_receiver.Flush(), now, lineBaud);
}

} // namespace lx40
