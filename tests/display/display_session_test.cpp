// The receive rules the monitor and the display window share: bytes to packets judged by the
// display, the quiet time that finishes an unfinished packet, the restart that finishes what is
// held before the window opens again, and the line's baud rate passed on to the verdict.
#include "display/DisplaySession.h"
#include "settings/SettingsPacket.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

const std::string kSettings = buildSettingsPacket(DisplaySettings{}).packet;

std::vector<PacketKind> kinds(const std::vector<PacketReport>& reports) {
    std::vector<PacketKind> k;
    for (const PacketReport& r : reports)
        k.push_back(r.packet.kind);
    return k;
}

TEST(DisplaySession, PacketsAreJudgedWhenTheirLastByteComesWithTheLineBaud) {
    DisplaySession s({}, 9600);
    s.Restart(1000, std::nullopt);
    EXPECT_TRUE(s.TakeBytes(kSettings.substr(0, 10), 1200, 9600).empty());
    const auto got = s.TakeBytes(kSettings.substr(10) + "<,<<>", 1500, 2400);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].packet.kind, PacketKind::Settings);
    EXPECT_EQ(got[0].verdict, PacketVerdict::WrongBaud);
    EXPECT_EQ(got[0].lineBaud, 2400u);
    EXPECT_EQ(got[0].sinceRestart, 500);
    EXPECT_EQ(got[1].packet.kind, PacketKind::DisplayTest);
    EXPECT_EQ(s.TakeBytes("<,<<>", 1600, 9600).at(0).verdict, PacketVerdict::Taken);
    EXPECT_EQ(s.Display().Face(1600).mode, DisplayFace::Mode::LedTest);
}

TEST(DisplaySession, AnUnfinishedPacketIsFinishedAfterTheQuietTime) {
    struct Case {
        Millis tickAt;
        bool finished;
    };
    for (const Case c : {Case{1000 + kQuietMs - 1, false}, Case{1000 + kQuietMs, true}}) {
        DisplaySession s({}, 9600);
        s.Restart(0, std::nullopt);
        EXPECT_TRUE(s.TakeBytes("<,H,7,", 1000, std::nullopt).empty());
        EXPECT_TRUE(s.TakeBytes("", 1000 + kQuietMs - 1, std::nullopt).empty());
        const auto got = s.Tick(c.tickAt, std::nullopt);
        ASSERT_EQ(got.size(), c.finished ? 1u : 0u) << c.tickAt;
        if (c.finished) {
            EXPECT_EQ(got[0].packet.kind, PacketKind::Malformed);
            EXPECT_EQ(got[0].packet.raw, "<,H,7,");
            EXPECT_TRUE(s.Tick(c.tickAt + kQuietMs, std::nullopt).empty()); // nothing held
        }
    }
}

TEST(DisplaySession, RestartFinishesWhatIsHeldBeforeTheWindowOpensAgain) {
    DisplaySession s({}, 9600);
    s.Restart(0, std::nullopt);
    s.TakeBytes("<,<<", 7000, std::nullopt);
    const auto got = s.Restart(8000, std::nullopt);
    ASSERT_EQ(kinds(got), std::vector<PacketKind>{PacketKind::Malformed});
    EXPECT_EQ(got[0].sinceRestart, 8000); // judged before the restart
    EXPECT_TRUE(s.Display().WindowOpen(8000));
    EXPECT_EQ(s.TakeBytes(kSettings, 8100, std::nullopt).at(0).verdict, PacketVerdict::Taken);
}

TEST(DisplaySession, FinishGivesWhatTheLineLeftUnfinished) {
    DisplaySession s({}, 2400);
    s.Restart(0, std::nullopt);
    s.TakeBytes("xx", 100, std::nullopt);
    EXPECT_EQ(kinds(s.Finish(100, std::nullopt)), std::vector<PacketKind>{PacketKind::Malformed});
    EXPECT_TRUE(s.Finish(100, std::nullopt).empty());
}

} // namespace
} // namespace lx40
