/*
 * Models the display as state changed by packets and scale bytes, and read back for a given time.
 * TakePacket applies what arrives at a fitting rate within the start-up window; TakeScaleBytes
 * cuts the scale's stream into records, and TakeRecord keeps the last valid one. No timer runs
 * here: Face works out what is shown from the stored times and `now`, in a fixed order of
 * precedence.
 */
#include "display/LedDisplay.h"

#include "display/DisplayCells.h"
#include "settings/SettingsPacket.h"

#include <algorithm>

namespace lx40 {

namespace {

int brightnessPercent(int fe) {
    // Automatic (dark, medium, bright surroundings), then fixed.
    static constexpr int levels[] = {55, 80, 100, 25, 50, 75, 100};
    return fe >= 0 && fe < 7 ? levels[fe] : 100;
}

DisplayFace textFace(DisplayFace::Mode mode, int places, std::string_view text) {
    DisplayFace f;
    f.mode = mode;
    f.places = places;
    f.cells = rightAligned(text, places);
    return f;
}

} // namespace

std::string DisplayFace::shown() const {
    if (mode == Mode::Dark)
        return "";
    return withDecimalPoint(cells, dotAfter);
}

std::string_view faceModeName(DisplayFace::Mode mode) {
    switch (mode) {
    case DisplayFace::Mode::Dark:
        return "dark";
    case DisplayFace::Mode::TestPattern:
        return "test pattern";
    case DisplayFace::Mode::LedTest:
        return "LED test";
    case DisplayFace::Mode::Ok:
        return "OK";
    case DisplayFace::Mode::Save:
        return "SAVE";
    case DisplayFace::Mode::Weight:
        return "weight";
    case DisplayFace::Mode::ErrorText:
        return "error text";
    case DisplayFace::Mode::Clock:
        break;
    }
    return "clock";
}

std::string wrongBaudReason(std::uint32_t lineBaud, std::uint32_t listenBaud) {
    return "sent at " + std::to_string(lineBaud) + " baud; this display listens at " +
           std::to_string(listenBaud);
}

LedDisplay::LedDisplay(DisplaySettings stored, std::uint32_t listenBaud)
    : m_settings(std::move(stored)), m_listenBaud(listenBaud) {}

// Settings, clock and the last valid reading are kept; only the start-up state and a half-received
// record are reset.
void LedDisplay::Restart(Millis now) {
    m_started = true;
    m_restartAt = now;
    m_windowEnd = now + kUploadWindowMs;
    m_savedAt.reset();
    m_ledTestUntil = now;
    m_record.clear();
}

bool LedDisplay::WindowOpen(Millis now) const {
    return m_started && now >= m_restartAt && now < m_windowEnd;
}

PacketVerdict LedDisplay::TakePacket(const ReceivedPacket& packet, Millis now,
                                     std::optional<std::uint32_t> lineBaud) {
    // Malformed and empty packets are settled before rate and window count, so an empty packet is
    // Taken even outside the window.
    switch (packet.kind) {
    case PacketKind::Malformed:
        return PacketVerdict::Malformed;
    case PacketKind::Empty:
        return PacketVerdict::Taken;
    default:
        break;
    }
    // An unknown line rate is let through. A clock packet is also accepted at kClockBaud, whatever
    // rate the display listens at. The test comes before the window's, so a packet that fails both
    // is reported as WrongBaud.
    if (lineBaud && *lineBaud != m_listenBaud &&
        !(packet.kind == PacketKind::Clock && *lineBaud == kClockBaud))
        return PacketVerdict::WrongBaud;
    if (!WindowOpen(now))
        return PacketVerdict::OutsideWindow;
    switch (packet.kind) {
    case PacketKind::Settings: {
        // Only what the packet carries changes; the rest is the PC's business.
        const DisplaySettings& p = packet.settings;
        DisplaySettings& s = m_settings;
        s.bd = p.bd, s.pr = p.pr, s.tm = p.tm, s.kr = p.kr, s.fe = p.fe, s.le = p.le;
        s.lh = p.lh, s.tp = p.tp, s.bt = p.bt, s.hk = p.hk, s.ht = p.ht, s.au = p.au;
        s.ora = p.ora, s.nm = p.nm;
        // This time starts the OK and SAVE faces. The LED test has to end with it, since Face
        // ranks that higher, and the record and reading taken under the old settings are dropped.
        m_savedAt = now;
        m_windowEnd = now; // saved: the display leaves its start-up
        m_ledTestUntil = now;
        m_record.clear();
        m_lastValidAt.reset();
        break;
    }
    case PacketKind::DisplayTest:
        m_ledTestUntil = now + kLedTestMs;
        break;
    case PacketKind::Clock:
        // Stored as minutes since midnight with the moment they held: 14:30 becomes 870, and
        // ClockMinutes adds the time passed since.
        m_clock = ClockSet{packet.hour * 60 + packet.minute, now};
        break;
    default:
        break;
    }
    return PacketVerdict::Taken;
}

std::optional<LedDisplay::ClockSet> LedDisplay::EffectiveClock(Millis now) const {
    std::optional<ClockSet> c = m_clock;
    // 1200 kg on the scale and then the scale switched off: the clock is set to 12:00.
    if (m_lastValidAt && m_last.twelveHundred) {
        const Millis offAt = *m_lastValidAt + kBlankAfterMs;
        // The later setting wins: a clock set after offAt is kept, while one set at or before it
        // gives way to 12:00 counted from offAt.
        if (now >= offAt && (!c || c->at <= offAt))
            c = ClockSet{12 * 60, offAt};
    }
    return c;
}

std::optional<int> LedDisplay::ClockMinutes(Millis now) const {
    const auto c = EffectiveClock(now);
    if (!c)
        return std::nullopt;
    // Only whole minutes count, and a `now` before the set time counts as none. A clock at 1430
    // after 15 minutes gives 1445 % 1440 = 5, which is 0:05.
    const Millis elapsed = std::max<Millis>(0, now - c->at) / 60000;
    return static_cast<int>((c->minutes + elapsed) % (24 * 60));
}

bool LedDisplay::Silent(Millis now) const {
    return !m_lastValidAt || now - *m_lastValidAt >= kBlankAfterMs;
}

// The clock is settled before the new record replaces m_last and m_lastValidAt, because the 1200
// rule reads both. An invalid record changes neither, so the time of silence runs on.
RecordReading LedDisplay::TakeRecord(std::string_view record, Millis now) {
    // A clock set by the 1200 rule stays set when the next record comes.
    m_clock = EffectiveClock(now);
    RecordReading r = readRecord(m_settings, record);
    if (r.valid) {
        m_last = r;
        m_lastValidAt = now;
    }
    return r;
}

std::vector<RecordReading> LedDisplay::TakeScaleBytes(std::string_view bytes, Millis now) {
    std::vector<RecordReading> out;
    // A record may span several calls; m_record holds the part received so far.
    for (char c : bytes) {
        m_record += c;
        // Tested before the length, so a record whose end byte is its last allowed one is still
        // read. Without an end byte the collected bytes are reported as a fault and dropped.
        if (static_cast<unsigned char>(c) == m_settings.tm) {
            out.push_back(TakeRecord(m_record, now));
            m_record.clear();
        } else if (m_record.size() >= kMaxRecordBytes) {
            RecordReading r;
            r.fault.kind = RecordFaultKind::NoEndInBytes;
            r.fault.count = static_cast<int>(kMaxRecordBytes);
            out.push_back(std::move(r));
            m_record.clear();
        }
    }
    return out;
}

DisplayFace LedDisplay::Face(Millis now) const {
    const int places = displayPlaces(m_settings);
    DisplayFace f;
    f.places = places;
    f.cells.assign(static_cast<std::size_t>(places), ' ');
    if (!m_started)
        return f;
    const int bright = brightnessPercent(m_settings.fe);

    // The LED test outlasts the 6-second window.
    if (WindowOpen(now) || now < m_ledTestUntil) {
        f = textFace(now < m_ledTestUntil ? DisplayFace::Mode::LedTest
                                          : DisplayFace::Mode::TestPattern,
                     places, std::string(static_cast<std::size_t>(places), '8'));
        f.allLit = true;
        f.dotAfter = places - 1;
        f.brightness = f.mode == DisplayFace::Mode::LedTest ? 100 : bright;
        return f;
    }
    if (m_savedAt && now < *m_savedAt + kOkMs + kSaveMs) {
        const bool ok = now < *m_savedAt + kOkMs;
        f = textFace(ok ? DisplayFace::Mode::Ok : DisplayFace::Mode::Save, places,
                     ok ? "OK" : "SAVE");
        f.brightness = bright;
        return f;
    }

    const bool silent = Silent(now);
    const auto clock = ClockMinutes(now);
    // Bit 0 of ora asks for the clock at zero weight, bit 1 for the clock while the scale is
    // silent; a value of 3 asks for both.
    const bool clockByZero = (m_settings.ora & 1) && !silent && m_last.zero;
    const bool clockBySilence = (m_settings.ora & 2) && silent;
    if (silent && m_settings.au) // automatic blanking overrides the clock
        return f;
    if (clock && m_settings.ora > 0 && (clockByZero || clockBySilence)) {
        // The hour has no leading zero but the minute does: 425 gives 7:05.
        const std::string text = std::to_string(*clock / 60) + ":" + (*clock % 60 < 10 ? "0" : "") +
                                 std::to_string(*clock % 60);
        f = textFace(DisplayFace::Mode::Clock, places, text);
        f.brightness = bright;
        return f;
    }
    if (!m_lastValidAt)
        return f; // nothing to show yet
    f.mode = m_last.error ? DisplayFace::Mode::ErrorText : DisplayFace::Mode::Weight;
    f.cells = m_last.cells;
    f.dotAfter = m_last.dotAfter;
    f.brightness = bright;
    return f;
}

} // namespace lx40
