// The clock packet and the clock upload steps, with a recorder of hooks over a fake line, and
// the bytes at the far end of a pseudo terminal.
#include "../seriallink/PtyPair.h"
#include "HookRecorder.h"
#include "seriallink/TComPort.h"
#include "settings/ClockUpload.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace lx40 {
namespace {

// An empty packet marks a time that is out of range and yields nothing to send.
struct ClockRow {
    int hour, minute;
    const char* packet;
};
class ClockPacket : public ::testing::TestWithParam<ClockRow> {};

TEST_P(ClockPacket, HourWithoutLeadingZeroMinuteWithTwoDigits) {
    EXPECT_EQ(clockPacket(GetParam().hour, GetParam().minute), GetParam().packet);
}

// The valid rows end at 23:59. The others step just outside one limit at a time, hour 24 or -1 and
// minute 60 or -1, with the other value kept valid.
INSTANTIATE_TEST_SUITE_P(Times, ClockPacket,
                         ::testing::Values(ClockRow{0, 7, "<,H,0,07,>"},
                                           ClockRow{7, 5, "<,H,7,05,>"},
                                           ClockRow{12, 0, "<,H,12,00,>"},
                                           ClockRow{23, 59, "<,H,23,59,>"}, ClockRow{24, 0, ""},
                                           ClockRow{-1, 0, ""}, ClockRow{0, 60, ""},
                                           ClockRow{0, -1, ""}));

// The Alt key plays no part in the clock upload: the recorder reports it held throughout.
struct Recorder : test::HookRecorder {
    Recorder() { alt = true; }
};

TEST(ClockUpload, WritesThePacketOnceAt2400BaudThenPausesAndCloses) {
    Recorder hooks;
    // The port works on the recorder's own fake line, so what happens on the line and what the
    // hooks do end up in one ordered log.
    TComPort port(test::FakeFactory(hooks.line));
    port.Baud = 9600; // whatever the component had, the clock goes at 2400
    EXPECT_TRUE(uploadClock("/dev/fake0", 0, 7, hooks, port));
    // The order matters here: the packet gets its pause and a drain before the close, and the busy
    // state ends only after the port is closed and the last wait is over. The slept total below is
    // the two pauses, 100 + 10.
    EXPECT_EQ(hooks.Calls(), (std::vector<std::string>{"busy on", "open /dev/fake0", "line 2400",
                                                       "queues 8192 8192", "write <,H,0,07,>",
                                                       "sleep 100", "process", "drain", "close",
                                                       "process", "sleep 10", "busy off"}));
    EXPECT_EQ(hooks.sleptMs, 110);
}

TEST(ClockUpload, APortThatWillNotOpenRestoresTheCursorThenShowsTheBox) {
    Recorder hooks;
    // Makes the fake line refuse to open, with an error code that has to come back unchanged in
    // the result.
    hooks.line->openError = EBUSY;
    TComPort port(test::FakeFactory(hooks.line));
    const SendResult r = uploadClock("/dev/fake0", 12, 0, hooks, port);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.openError.code, EBUSY);
    // After the failed open there is no line setup, write, drain or close. The busy state ends
    // before the notice, so the message box isn't shown under a busy cursor.
    EXPECT_EQ(hooks.Calls(), (std::vector<std::string>{"busy on", "open /dev/fake0", "busy off",
                                                       "notice A port megnyitása nem sikerült. | " +
                                                           r.openError.Describe()}));
}

TEST(ClockUpload, NoPortSelectedSendsNothing) {
    Recorder hooks;
    TComPort port(test::FakeFactory(hooks.line));
    EXPECT_FALSE(uploadClock("", 1, 2, hooks, port).opened);
    // The fields of the line are read directly here, so its mutex is held while they are checked.
    std::lock_guard lock(hooks.line->mutex);
    EXPECT_TRUE(hooks.line->written.empty());
    // Zero opens shows that an empty port name is turned away before the line is tried, not after
    // a failed open.
    EXPECT_EQ(hooks.line->opens, 0);
}

TEST(ClockUpload, ThePacketArrivesAtThePseudoTerminal) {
    test::PtyPair pty;
    Recorder hooks;
    // Built without the fake factory, so the packet goes through the component's default line to
    // the pseudo terminal.
    TComPort port;
    EXPECT_TRUE(uploadClock(pty.slavePath, 23, 59, hooks, port));
    // The two-digit hour makes this packet 11 bytes long, which is the count asked for.
    EXPECT_EQ(pty.ReadSome(11), "<,H,23,59,>");
}

} // namespace
} // namespace lx40
