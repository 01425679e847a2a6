// The port listener over a fake backend: each listen sets the receiver's line with errors
// marked, drops what came before, reads the marks back into characters, never writes, and
// gives the port back at its close; a port that does not open is the listen's failure.
#include "scaleport/PortListener.h"

#include "support/FakeBackend.h"
#include "support/TempLockDir.h"

#include <gtest/gtest.h>

#include <thread>

namespace lx40 {
namespace {

using namespace std::string_literals;
using test::FakeFactory;
using test::FakeLine;

TEST(PortListener, ListensAtTheAskedLineWithErrorsMarkedAndDropsWhatCameBefore) {
    auto line = std::make_shared<FakeLine>();
    line->rx = "old"; // arrived at the previous setting
    PortListener listener("/dev/fake-scale", {}, FakeFactory(line));
    std::thread scale([line] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        line->Receive("A\377\377\377\0B\377\0\0"s, false);
    });
    const LineListener::Heard heard = listener.listen({4800, {7, 'E', 2}}, 0.4);
    scale.join();
    EXPECT_TRUE(heard.failure.ok()) << heard.failure.Describe();
    EXPECT_EQ(line->line.baud, 4800u);
    EXPECT_EQ(line->line.dataBits, 7);
    EXPECT_EQ(line->line.parity, ptEVEN);
    EXPECT_EQ(line->line.stopBits, sbTWO);
    EXPECT_TRUE(line->line.markErrors);
    UartByte error{'B'};
    error.parityError = true;
    UartByte brk{0};
    brk.isBreak = true;
    const std::vector<UartByte> expected = {UartByte{'A'}, UartByte{0xFF}, error, brk};
    EXPECT_EQ(heard.bytes, expected);
    EXPECT_GE(heard.seconds, 0.4);
}

TEST(PortListener, NeverWritesAndReleasesThePortAtItsClose) {
    auto line = std::make_shared<FakeLine>();
    {
        PortListener listener("/dev/fake-scale", {}, FakeFactory(line));
        for (const std::uint32_t baud : {300u, 9600u, 57600u})
            listener.listen({baud, {8, 'N', 1}}, 0.05);
        EXPECT_EQ(line->opens, 1);
        EXPECT_EQ(line->closes, 0);
    }
    EXPECT_EQ(line->written, "");
    for (const std::string& call : line->calls)
        EXPECT_EQ(call.rfind("write", 0), std::string::npos) << call;
    EXPECT_EQ(line->closes, 1);
    EXPECT_TRUE(line->dtr == false && line->rts == false);
}

TEST(PortListener, CancelEndsTheListenUnderWayAtOnce) {
    auto line = std::make_shared<FakeLine>();
    PortListener listener("/dev/fake-scale", {}, FakeFactory(line));
    std::thread canceller([&listener] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        listener.cancel();
    });
    const LineListener::Heard heard = listener.listen({9600, {8, 'N', 1}}, 30);
    canceller.join();
    EXPECT_LT(heard.seconds, 5);
    EXPECT_TRUE(listener.cancelled());
}

// A sender that never pauses (a byte a millisecond, 10 s long): the time bound and the cancel
// each end the listen long before the sender stops.
TEST(PortListener, ALineThatNeverPausesEndsAtTheBoundAndOnCancel) {
    struct Case {
        const char* name;
        double seconds;
        bool cancel;
    };
    for (const Case& c : {Case{"bound", 0.2, false}, Case{"cancel", 30, true}}) {
        auto line = std::make_shared<FakeLine>();
        line->flood = 10000;
        line->floodPerRead = 1;
        line->floodPause = std::chrono::milliseconds(1);
        PortListener listener("/dev/fake-scale", {}, FakeFactory(line));
        std::thread canceller([&listener, &c] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (c.cancel)
                listener.cancel();
        });
        const LineListener::Heard heard = listener.listen({9600, {8, 'N', 1}}, c.seconds);
        canceller.join();
        EXPECT_TRUE(heard.failure.ok()) << c.name;
        EXPECT_FALSE(heard.bytes.empty()) << c.name;
        std::lock_guard lock(line->mutex);
        EXPECT_GT(line->flood, 5000u) << c.name << ": the listen went on with the line";
    }
}

// A flood: each listen keeps its cap of characters and ends with them.
TEST(PortListener, AListenKeepsAtMostItsCapOfAFlood) {
    auto line = std::make_shared<FakeLine>();
    line->flood = 8 * PortListener::kMaxBytesKept;
    PortListener listener("/dev/fake-scale", {}, FakeFactory(line));
    for (int listen = 0; listen < 2; ++listen) {
        const LineListener::Heard heard = listener.listen({115200, {8, 'N', 1}}, 30);
        EXPECT_TRUE(heard.failure.ok()) << heard.failure.Describe();
        EXPECT_EQ(heard.bytes.size(), PortListener::kMaxBytesKept) << "listen " << listen;
    }
    std::lock_guard lock(line->mutex);
    EXPECT_EQ(line->flood, 6 * PortListener::kMaxBytesKept); // nothing read beyond the caps
}

TEST(PortListener, APortThatDoesNotOpenIsTheListensFailure) {
    auto line = std::make_shared<FakeLine>();
    line->openError = EACCES;
    PortListener listener("/dev/fake-scale", {}, FakeFactory(line));
    const LineListener::Heard heard = listener.listen({9600, {8, 'N', 1}}, 0.1);
    EXPECT_EQ(heard.failure.kind, CommErrorKind::Permission);
    EXPECT_EQ(heard.failure.path, "/dev/fake-scale");
    EXPECT_TRUE(heard.bytes.empty());
    EXPECT_FALSE(listener.isOpen());
}

} // namespace
} // namespace lx40
