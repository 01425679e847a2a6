// The clock upload steps, with a recorder of hooks over a fake line, and the bytes at the far
// end of a pseudo terminal.
#include "HookRecorder.h"
#include "seriallink/TComPort.h"
#include "support/PtyPair.h"
#include "upload/ClockUpload.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace lx40 {
namespace {

// The Alt key plays no part in the clock upload: the recorder reports it held throughout.
struct Recorder : test::HookRecorder {
    Recorder() { alt = true; }
};

TEST(ClockUpload, WritesThePacketOnceAt2400BaudThenPausesAndCloses) {
    Recorder hooks;
    TComPort port(test::FakeFactory(hooks.line));
    port.Baud = 9600; // whatever the component had, the clock goes at 2400
    const SendResult r = uploadClock("/dev/fake0", 0, 7, hooks, port);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.port, "/dev/fake0");
    EXPECT_EQ(r.baud, 2400u);
    EXPECT_EQ(r.bytes, 10u); // "<,H,0,07,>"
    EXPECT_EQ(hooks.Calls(), (std::vector<std::string>{"busy on", "open /dev/fake0", "line 2400",
                                                       "queues 8192 8192", "write <,H,0,07,>",
                                                       "sleep 100", "process", "drain", "close",
                                                       "process", "sleep 10", "busy off"}));
    EXPECT_EQ(hooks.sleptMs, 110);
}

TEST(ClockUpload, APortThatWillNotOpenRestoresTheCursorThenShowsTheBox) {
    Recorder hooks;
    hooks.line->openError = EBUSY;
    TComPort port(test::FakeFactory(hooks.line));
    const SendResult r = uploadClock("/dev/fake0", 12, 0, hooks, port);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.openError.code, EBUSY);
    EXPECT_EQ(hooks.Calls(), (std::vector<std::string>{"busy on", "open /dev/fake0", "busy off",
                                                       "open failed | " + r.openError.Describe()}));
}

TEST(ClockUpload, NoPortSelectedSendsNothing) {
    Recorder hooks;
    TComPort port(test::FakeFactory(hooks.line));
    EXPECT_FALSE(uploadClock("", 1, 2, hooks, port).opened);
    std::lock_guard lock(hooks.line->mutex);
    EXPECT_TRUE(hooks.line->written.empty());
    EXPECT_EQ(hooks.line->opens, 0);
}

TEST(ClockUpload, ThePacketArrivesAtThePseudoTerminal) {
    test::PtyPair pty;
    Recorder hooks;
    TComPort port;
    EXPECT_TRUE(uploadClock(pty.slavePath, 23, 59, hooks, port).ok());
    EXPECT_EQ(pty.ReadSome(11), "<,H,23,59,>");
}

} // namespace
} // namespace lx40
