// One virtual display at the far end of a line: the packet receiver, the display model and the
// rules of receiving that every front end shares. Bytes go to the receiver; a packet left
// unfinished on a line quiet for kQuietMs is finished as it stands; every packet is judged by
// the model, at the line's baud rate where the caller can read it; a restart first finishes
// what the receiver holds. The caller reads the line and shows what the session reports. Time
// is a parameter (milliseconds on any monotonic scale); one thread at a time.
#pragma once

#include "display/LedDisplay.h"
#include "display/PacketReceiver.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace lx40 {

// An unfinished packet on a line this quiet is finished as it stands.
inline constexpr Millis kQuietMs = 300;

// One packet as the display took it.
struct PacketReport {
    ReceivedPacket packet;
    PacketVerdict verdict = PacketVerdict::Malformed;
    Millis sinceRestart = 0;
    std::optional<std::uint32_t> lineBaud; // the rate it was sent at, where known
};

class DisplaySession {
public:
    // The display with `stored` as its saved settings, listening at `listenBaud`, not started.
    DisplaySession(DisplaySettings stored, std::uint32_t listenBaud);

    // Bytes the line brought at `now`. `lineBaud`: the rate the sender set on the line, where
    // it can be read back (a pseudo terminal), else nullopt.
    std::vector<PacketReport> TakeBytes(std::string_view bytes, Millis now,
                                        std::optional<std::uint32_t> lineBaud);
    // Time passed without bytes: a packet held since the last byte for kQuietMs is finished.
    std::vector<PacketReport> Tick(Millis now, std::optional<std::uint32_t> lineBaud);
    // Power on or restart: what the receiver holds is finished and judged, then the display
    // restarts and its 6-second window opens.
    std::vector<PacketReport> Restart(Millis now, std::optional<std::uint32_t> lineBaud);
    // The line ended: whatever the receiver holds is finished and judged.
    std::vector<PacketReport> Finish(Millis now, std::optional<std::uint32_t> lineBaud);

    LedDisplay& Display() { return m_display; }
    const LedDisplay& Display() const { return m_display; }

private:
    std::vector<PacketReport> Judge(std::vector<ReceivedPacket> packets, Millis now,
                                    std::optional<std::uint32_t> lineBaud);

    PacketReceiver m_receiver;
    LedDisplay m_display;
    Millis m_lastByte = 0;
};

} // namespace lx40
