// The port listener and the virtual scale's end on real pseudo terminals: the listener claims
// the port as every tool does and gives it back, sets the line the virtual scale then reads at
// the master (Linux forces 8 data bits without parity there), and a data \377 comes through the
// marking line discipline as one character.
#include "scaleport/PortListener.h"
#include "scaleport/ScaleTerminal.h"

#include "support/PtyPair.h"
#include "support/TempLockDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace lx40 {
namespace {

using namespace std::string_literals;

TEST(ListenerOnPty, ClaimsThePortWhileOpenAndGivesItBack) {
    test::PtyPair pty;
    ASSERT_FALSE(pty.slavePath.empty());
    {
        PortListener first(pty.slavePath);
        ASSERT_TRUE(first.open().ok()) << first.open().Describe();
        EXPECT_FALSE(first.setsDataBitsAndParity());
        PortListener second(pty.slavePath);
        const CommError busy = second.open();
        EXPECT_EQ(busy.code, EBUSY) << busy.Describe();
    }
    PortListener after(pty.slavePath);
    EXPECT_TRUE(after.open().ok()) << after.open().Describe();
}

TEST(ListenerOnPty, AMarkedDataByteComesThroughAsOneCharacter) {
    test::PtyPair pty;
    PortListener listener(pty.slavePath);
    std::thread scale([&pty] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The line discipline doubles it, as a UART's driver marks it; the listener reads one.
        [[maybe_unused]] const ssize_t n = ::write(pty.master, "A\377B", 3);
    });
    const LineListener::Heard heard = listener.listen({9600, {8, 'N', 1}}, 0.4);
    scale.join();
    EXPECT_TRUE(heard.failure.ok()) << heard.failure.Describe();
    EXPECT_EQ(heard.bytes, (std::vector<UartByte>{UartByte{'A'}, UartByte{0xFF}, UartByte{'B'}}));
    // Nothing the listener did reached the line.
    EXPECT_EQ(pty.ReadSome(1, 100), "");
}

// A scale that never pauses: the master is written as fast as the terminal takes it (for 10 s
// at most). Each listen ends with its cap of characters, while the scale still sends.
TEST(ListenerOnPty, ALineThatNeverPausesEndsEachListenAtItsCap) {
    test::PtyPair pty;
    std::atomic<bool> stop{false};
    std::atomic<bool> ranOut{false};
    std::thread scale([&] {
        const std::string noise(65536, 'x');
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop.load()) {
            if (std::chrono::steady_clock::now() >= end) {
                ranOut = true;
                return;
            }
            if (::write(pty.master, noise.data(), noise.size()) < 0) // non-blocking: full
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    PortListener listener(pty.slavePath);
    std::vector<std::size_t> kept;
    for (int listen = 0; listen < 2; ++listen)
        kept.push_back(listener.listen({115200, {8, 'N', 1}}, 30).bytes.size());
    stop = true;
    scale.join();
    EXPECT_FALSE(ranOut.load()) << "the listens lasted as long as the scale sent";
    EXPECT_EQ(kept, (std::vector<std::size_t>{PortListener::kMaxBytesKept, PortListener::kMaxBytesKept}));
}

struct PtyLineCase {
    LineSetting set;      // what the listener sets
    LineSetting receiver; // what the scale's end reads back
};

class ScaleEndReads : public ::testing::TestWithParam<PtyLineCase> {};

TEST_P(ScaleEndReads, TheListenersBaudStopBitsAndInputFlagsWithEightDataBitsNoParity) {
    PseudoTerminal scaleEnd;
    ASSERT_TRUE(scaleEnd.Open()) << scaleEnd.LastError().Describe();
    PortListener listener(scaleEnd.SlavePath());
    listener.listen(GetParam().set, 0);
    const auto line = listenerLine(scaleEnd);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->receiver, GetParam().receiver) << describeLine(line->receiver);
    EXPECT_TRUE(line->input.inpck);
    EXPECT_TRUE(line->input.parmrk);
    EXPECT_FALSE(line->input.ignpar || line->input.ignbrk || line->input.brkint);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScaleEndReads,
    ::testing::Values(PtyLineCase{{9600, {8, 'N', 1}}, {9600, {8, 'N', 1}}},
                      PtyLineCase{{4800, {7, 'E', 1}}, {4800, {8, 'N', 1}}},
                      PtyLineCase{{300, {5, 'O', 2}}, {300, {8, 'N', 2}}},
                      PtyLineCase{{57600, {8, 'N', 2}}, {57600, {8, 'N', 2}}},
                      PtyLineCase{{14400, {8, 'E', 1}}, {14400, {8, 'N', 1}}}));

} // namespace
} // namespace lx40
