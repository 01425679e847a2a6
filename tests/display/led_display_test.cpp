// The display model on a fake clock: the 6-second window, OK and SAVE, the LED test, the clock,
// records, and blanking.
#include "display/LedDisplay.h"
#include "settings/SettingsPacket.h"

#include <gtest/gtest.h>

using namespace lx40;
using Mode = DisplayFace::Mode;

namespace {

// Turns bytes into one packet with a receiver of its own, so nothing is carried over between
// calls. Flush() also gives out a packet left unfinished, and at(0) throws if the bytes gave none.
ReceivedPacket packetOf(std::string_view bytes) {
    PacketReceiver r;
    auto got = r.Feed(bytes);
    r.Flush(got);
    return got.at(0);
}

ReceivedPacket settingsPacket(const DisplaySettings& s) {
    return packetOf(buildSettingsPacket(s).packet);
}

} // namespace

// The window includes its first millisecond and excludes its last: restarted at 1000, it is open
// at 1000 + kUploadWindowMs - 1 and closed one millisecond later.
TEST(LedDisplay, DarkUntilStartedThenTestPatternForSixSeconds) {
    LedDisplay d;
    EXPECT_EQ(d.Face(0).mode, Mode::Dark);
    d.Restart(1000);
    const DisplayFace f = d.Face(1000);
    EXPECT_EQ(f.mode, Mode::TestPattern);
    EXPECT_TRUE(f.allLit);
    EXPECT_TRUE(d.WindowOpen(1000 + kUploadWindowMs - 1));
    EXPECT_FALSE(d.WindowOpen(1000 + kUploadWindowMs));
    EXPECT_EQ(d.Face(1000 + kUploadWindowMs).mode, Mode::Dark); // nothing to show yet
}

TEST(LedDisplay, SettingsAreTakenOnlyInsideTheWindow) {
    DisplaySettings s;
    s.bt = 2;
    s.ht = "HIBA";
    // The last moment inside, the first moment outside, and one long after.
    for (Millis at : {kUploadWindowMs - 1, kUploadWindowMs, kUploadWindowMs + 60000}) {
        LedDisplay d;
        d.Restart(0);
        // An empty packet is accepted at any of these times. It also leaves the window as it was,
        // since the settings sent at the same moment are still judged by the time alone.
        EXPECT_EQ(d.TakePacket(packetOf(kEmptyPacket), at), PacketVerdict::Taken);
        const PacketVerdict v = d.TakePacket(settingsPacket(s), at);
        if (at < kUploadWindowMs) {
            EXPECT_EQ(v, PacketVerdict::Taken);
            EXPECT_EQ(d.Settings().ht, "HIBA");
            EXPECT_EQ(d.Face(at).mode, Mode::Ok);
            EXPECT_EQ(d.Face(at).cells, "    OK");
            // The two messages follow each other, OK for kOkMs and then SAVE for kSaveMs, both
            // counted from the moment the packet was taken.
            EXPECT_EQ(d.Face(at + kOkMs).mode, Mode::Save);
            EXPECT_EQ(d.Face(at + kOkMs).cells, "  SAVE");
            EXPECT_EQ(d.Face(at + kOkMs + kSaveMs).mode, Mode::Dark); // normal, no record yet
            // Saved: a second packet now is too late.
            EXPECT_EQ(d.TakePacket(settingsPacket(DisplaySettings{}), at + 1),
                      PacketVerdict::OutsideWindow);
        } else {
            EXPECT_EQ(v, PacketVerdict::OutsideWindow);
            // The refused packet carried HIBA; the default text is still there.
            EXPECT_EQ(d.Settings().ht, "ERROR");
        }
    }
}

TEST(LedDisplay, RestartOpensTheWindowAgain) {
    LedDisplay d;
    d.Restart(0);
    EXPECT_EQ(d.TakePacket(packetOf(kDisplayTestPacket), 7000), PacketVerdict::OutsideWindow);
    d.Restart(20000);
    // Time counts from the latest restart: 20500 - 20000 = 500, not 20500.
    EXPECT_EQ(d.SinceRestart(20500), 500);
    EXPECT_EQ(d.TakePacket(packetOf(kDisplayTestPacket), 20500), PacketVerdict::Taken);
    EXPECT_EQ(d.Face(20500).mode, Mode::LedTest);
    // Still inside the window, yet refused for its form, so the verdict tells a bad packet from a
    // late one.
    EXPECT_EQ(d.TakePacket(packetOf("<,9600>"), 20600), PacketVerdict::Malformed);
}

TEST(LedDisplay, LedTestLightsEveryLedForThirtySecondsBeyondTheWindow) {
    LedDisplay d;
    d.Restart(0);
    ASSERT_EQ(d.TakePacket(packetOf(kDisplayTestPacket), 1000), PacketVerdict::Taken);
    // The test began at 1000 and lasts 30 s, so 30999 is its last millisecond. 5999 and 6000 lie
    // on both sides of the window's end, which must not cut it short.
    for (Millis at : {1000, 5999, 6000, 20000, 30999}) {
        const DisplayFace f = d.Face(at);
        EXPECT_EQ(f.mode, Mode::LedTest) << at;
        EXPECT_TRUE(f.allLit) << at;
    }
    EXPECT_FALSE(d.WindowOpen(6000));          // nothing more is taken meanwhile
    EXPECT_EQ(d.Face(31000).mode, Mode::Dark); // then normal operation, nothing to show yet
}

TEST(LedDisplay, PacketAtAnotherBaudRateIsNotTaken) {
    // listen is the rate the display is set to and line is the rate the bytes came at; an empty
    // line means that the rate is unknown and is not held against the packet.
    struct Case {
        std::uint32_t listen;
        std::string packet;
        std::optional<std::uint32_t> line;
        PacketVerdict verdict;
    };
    const std::string settings = buildSettingsPacket(DisplaySettings{}).packet;
    const std::string clock = clockPacket(7, 5);
    const Case cases[] = {
        {9600, settings, 9600, PacketVerdict::Taken},
        {9600, settings, std::nullopt, PacketVerdict::Taken}, // a real line: not known
        {9600, settings, 2400, PacketVerdict::WrongBaud},
        {2400, settings, 9600, PacketVerdict::WrongBaud},
        {2400, settings, 2400, PacketVerdict::Taken},
        {9600, std::string(kDisplayTestPacket), 19200, PacketVerdict::WrongBaud},
        {9600, clock, 2400, PacketVerdict::Taken}, // the clock tool's fixed rate
        {9600, clock, 4800, PacketVerdict::WrongBaud},
        {9600, std::string(kEmptyPacket), 2400, PacketVerdict::Taken}, // changes nothing
    };
    for (const Case& c : cases) {
        DisplaySettings stored;
        // A text that differs from the one in the packet, so a refused packet that was stored
        // anyway would be noticed.
        stored.ht = "KEPT";
        LedDisplay d(stored, c.listen);
        d.Restart(0);
        const PacketVerdict v = d.TakePacket(packetOf(c.packet), 1000, c.line);
        // An unknown line rate is printed as 0 in the failure message.
        EXPECT_EQ(v, c.verdict) << c.packet << " at " << c.line.value_or(0);
        if (v == PacketVerdict::WrongBaud) {
            EXPECT_EQ(d.Settings().ht, "KEPT");
            EXPECT_EQ(d.Face(1000).mode, Mode::TestPattern); // no OK, no SAVE, no LED test
            EXPECT_TRUE(d.WindowOpen(1000));                 // the window stays open
            EXPECT_FALSE(d.ClockMinutes(1000).has_value());
        }
    }
    EXPECT_EQ(wrongBaudReason(2400, 9600), "sent at 2400 baud; this display listens at 9600");
}

TEST(LedDisplay, RecordsShowAndBlankFiveSecondsAfterTheLastValidOne) {
    DisplaySettings s;
    // With this setting the digits 1234 are shown as 123.4, while 99k stays as it is.
    s.tp = 1;
    LedDisplay d(s);
    d.Restart(0);
    // Past the upload window, so the test pattern no longer covers the records.
    const Millis t = kUploadWindowMs + 100;
    const auto r = d.TakeScaleBytes("123", t);
    EXPECT_TRUE(r.empty()); // no terminator yet
    // The 4 completes the 123 held from the call before, so this one call finishes two records,
    // 1234 and 99k.
    const auto r2 = d.TakeScaleBytes("4\r99k\r", t);
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_TRUE(r2[0].valid);
    EXPECT_TRUE(r2[1].valid);
    EXPECT_EQ(d.Face(t).shown(), "  99k"); // the last record wins; letters are shown too
    d.TakeScaleBytes("1234\r", t + 1000);
    EXPECT_EQ(d.Face(t + 1000).mode, Mode::Weight);
    EXPECT_EQ(d.Face(t + 1000).shown(), " 123.4");
    // A record without the mandatory character does not keep the display lit.
    DisplaySettings k = s;
    // Makes k the character that a record must contain, so 1234k counts and 5678 does not.
    k.kr = 'k';
    k.lh = 1;
    LedDisplay d2(k);
    d2.Restart(0);
    d2.TakeScaleBytes("1234k\r", t);
    // Were this record valid, the display would stay lit until t + 9000 and show 567.8. Instead
    // the time runs on from the record at t, and the display goes dark at t + kBlankAfterMs.
    d2.TakeScaleBytes("5678\r", t + 4000);
    EXPECT_EQ(d2.Face(t + 4999).shown(), " 123.4");
    EXPECT_EQ(d2.Face(t + kBlankAfterMs).mode, Mode::Dark);
    // Without automatic blanking the last value stays.
    DisplaySettings keep = k;
    keep.au = false;
    LedDisplay d3(keep);
    d3.Restart(0);
    d3.TakeScaleBytes("1234k\r", t);
    EXPECT_EQ(d3.Face(t + 60000).shown(), " 123.4");
}

TEST(LedDisplay, ErrorCharacterShowsTheErrorText) {
    LedDisplay d;
    d.Restart(0);
    // Sent after the window has closed, so the test pattern cannot hide the result. The text shown
    // is the default one, as no settings were uploaded.
    d.TakeScaleBytes("OL r\r", 7000);
    EXPECT_EQ(d.Face(7000).mode, Mode::ErrorText);
    EXPECT_EQ(d.Face(7000).cells, "ERROR");
}

// One row of the table below: the settings, an optional scale record, the moment to look and the
// face expected then.
struct ClockCase {
    const char* name;
    int ora;
    bool au;
    std::string record; // "" for none
    Millis at;          // when to look, after the record at 10 s
    Mode mode;
};

class ClockModes : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockModes, ShowTheClockAsTheModeSays) {
    const ClockCase& c = GetParam();
    DisplaySettings s;
    s.ora = c.ora;
    s.au = c.au;
    LedDisplay d(s);
    d.Restart(0);
    // The clock is set at 1000 and read at 15000 at the latest, less than a minute later, so it
    // must still show 7:05.
    ASSERT_EQ(d.TakePacket(packetOf(clockPacket(7, 5)), 1000), PacketVerdict::Taken);
    if (!c.record.empty())
        d.TakeScaleBytes(c.record, 10000);
    const DisplayFace f = d.Face(c.at);
    EXPECT_EQ(f.mode, c.mode) << faceModeName(f.mode);
    if (f.mode == Mode::Clock) {
        EXPECT_EQ(f.cells, " 7:05");
    }
}

// The record comes at 10000, so 11000 finds the scale active and 15000 is the first moment it
// counts as silent. The rows scale_off_without_blanking and blanking_overrides both look at that
// moment: with au off the clock appears, with au on the display stays dark. The lambda names each
// test after its row.
INSTANTIATE_TEST_SUITE_P(
    Table, ClockModes,
    testing::Values(ClockCase{"never", 0, false, "0\r", 11000, Mode::Weight},
                    ClockCase{"zero_weight", 1, true, "0\r", 11000, Mode::Clock},
                    ClockCase{"zero_mode_other_weight", 1, true, "5\r", 11000, Mode::Weight},
                    ClockCase{"scale_off_without_blanking", 2, false, "5\r", 15000, Mode::Clock},
                    ClockCase{"scale_on", 2, false, "5\r", 11000, Mode::Weight},
                    ClockCase{"blanking_overrides", 3, true, "5\r", 15000, Mode::Dark},
                    ClockCase{"both_zero", 3, false, "0\r", 11000, Mode::Clock},
                    ClockCase{"both_off", 3, false, "", 11000, Mode::Clock}),
    [](const testing::TestParamInfo<ClockCase>& i) { return std::string(i.param.name); });

TEST(LedDisplay, ClockRunsOnAndTwelveHundredThenSilenceSetsNoon) {
    DisplaySettings s;
    s.ora = 2;
    s.au = false;
    LedDisplay d(s);
    d.Restart(0);
    EXPECT_FALSE(d.ClockMinutes(0));
    d.TakePacket(packetOf(clockPacket(23, 59)), 1000);
    // Set to 23:59, the clock reaches minute 1440 after 60 s, which wraps to 0.
    EXPECT_EQ(d.ClockMinutes(1000 + 60000), 0); // midnight
    d.TakeScaleBytes("1200\r", 100000);
    // One millisecond before the silence is long enough, the record has not yet touched the clock.
    // It still runs from 23:59, one full minute on, and gives 1440 % 1440 = 0.
    EXPECT_EQ(d.ClockMinutes(100000 + kBlankAfterMs - 1), (23 * 60 + 59 + 1) % 1440);
    EXPECT_EQ(d.ClockMinutes(100000 + kBlankAfterMs), 12 * 60);
    d.TakeScaleBytes("5\r", 200000); // the clock stays set when the scale comes back
    // Noon was set at 105000; 95 s later one full minute has passed, which gives 721.
    EXPECT_EQ(d.ClockMinutes(200000), 12 * 60 + 1);
}

TEST(LedDisplay, LongRunWithoutTerminatorIsDroppedWithAReason) {
    LedDisplay d;
    d.Restart(0);
    // The run fills the limit without a terminator and is reported as one invalid record. The 5
    // after it is received as a record again, so one overlong run does not block what follows.
    const auto r = d.TakeScaleBytes(std::string(kMaxRecordBytes, '1') + "5\r", 7000);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_FALSE(r[0].valid);
    EXPECT_NE(r[0].fault.Describe().find("no terminating character"), std::string::npos);
    EXPECT_TRUE(r[1].valid);
}
