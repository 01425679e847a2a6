// A model of the LX40 display as it behaves from outside. After a (re)start it shows its test
// pattern and takes settings, the LED test and the clock only for 6 seconds, and only when they
// were sent at the baud rate it listens at (the clock also at the clock tool's); a good settings
// packet gives OK, then SAVE, then normal operation; in normal operation it shows the scale's
// records as its settings say, goes dark 5 seconds after the last valid record when automatic
// blanking is on, and shows the clock as the clock mode says. Time is a parameter of every
// call (milliseconds on any monotonic scale), so tests drive it with a fake clock. Plain value
// type; one thread at a time.
#pragma once

#include "display/PacketReceiver.h"
#include "display/ScaleRecord.h"
#include "settings/DisplaySettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

using Millis = std::int64_t;

inline constexpr Millis kUploadWindowMs = 6000;     // packets are taken this long after a start
inline constexpr Millis kBlankAfterMs = 5000;       // dark this long after the last valid record
inline constexpr Millis kOkMs = 1500;               // "OK" after a good settings packet
inline constexpr Millis kSaveMs = 1500;             // then "SAVE"
inline constexpr Millis kLedTestMs = 30000;         // every LED lit after the LED test packet
inline constexpr std::size_t kMaxRecordBytes = 256; // a longer run without a terminator is dropped

// What the display shows at one moment.
struct DisplayFace {
    enum class Mode { Dark, TestPattern, LedTest, Ok, Save, Weight, ErrorText, Clock };
    Mode mode = Mode::Dark;
    int places = 5;            // 5 or 6 character places
    std::string cells;         // exactly `places` characters (cp1250), ' ' for a dark place
    int dotAfter = -1;         // decimal point after this place, -1 for none
    bool allLit = false;       // every LED on (test pattern, LED test)
    int brightness = 100;      // per cent
    std::string shown() const; // cells with the point; "" when dark
};

// "dark", "test pattern", "LED test", "OK", "SAVE", "weight", "error text", "clock".
std::string_view faceModeName(DisplayFace::Mode mode);

enum class PacketVerdict {
    Taken,         // acted on (the empty packet is always taken: it changes nothing)
    OutsideWindow, // settings, LED test or clock after the 6-second window: ignored
    WrongBaud,     // sent at another baud rate than the display reads: garbage to it, ignored
    Malformed,     // ignored
};

// Why a packet sent at `lineBaud` is not taken by a display listening at `listenBaud`.
std::string wrongBaudReason(std::uint32_t lineBaud, std::uint32_t listenBaud);

class LedDisplay {
public:
    // The display with `stored` as its saved settings, not yet started (dark), reading uploads
    // at `listenBaud` (9600; 2400 for an old display).
    explicit LedDisplay(DisplaySettings stored = {}, std::uint32_t listenBaud = 9600);

    // Power on or restart: the test pattern, and the 6-second window opens.
    void Restart(Millis now);
    // `lineBaud`: the rate the sender set on the line, where it can be read back (a pseudo
    // terminal); a packet other than the empty one at another rate is WrongBaud, except a clock
    // packet at the clock tool's 2400 baud.
    PacketVerdict TakePacket(const ReceivedPacket& packet, Millis now,
                             std::optional<std::uint32_t> lineBaud = std::nullopt);
    // One whole record, terminating character included.
    RecordReading TakeRecord(std::string_view record, Millis now);
    // Bytes of the scale line: records end at the terminating character; one reading per record.
    std::vector<RecordReading> TakeScaleBytes(std::string_view bytes, Millis now);

    std::uint32_t ListenBaud() const { return m_listenBaud; }
    bool Started() const { return m_started; }
    bool WindowOpen(Millis now) const;
    Millis SinceRestart(Millis now) const { return now - m_restartAt; }
    DisplayFace Face(Millis now) const;
    const DisplaySettings& Settings() const { return m_settings; }
    // Minutes since midnight on the display's clock; nullopt while the clock was never set.
    std::optional<int> ClockMinutes(Millis now) const;

private:
    struct ClockSet {
        int minutes = 0; // time of day when set
        Millis at = 0;
    };
    std::optional<ClockSet> EffectiveClock(Millis now) const;
    bool Silent(Millis now) const;

    DisplaySettings m_settings;
    std::uint32_t m_listenBaud;
    bool m_started = false;
    Millis m_restartAt = 0;
    Millis m_windowEnd = 0;          // packets are taken before this
    std::optional<Millis> m_savedAt; // the last good settings packet
    Millis m_ledTestUntil = 0;
    std::optional<ClockSet> m_clock;
    std::optional<Millis> m_lastValidAt;
    RecordReading m_last; // the last valid reading
    std::string m_record; // scale bytes of the record in progress
};

} // namespace lx40
