// The line model against cases worked out by hand from the bit timing, the round trip of every
// frame of the list, breaks, and a line fed in pieces.
#include "scaleline/UartLine.h"
#include "settings/PacketFields.h"
#include "settings/ValueLists.h"

#include <gtest/gtest.h>

#include <random>

using namespace lx40;

namespace {

LineSetting at(std::uint32_t baud, LineFrame frame) {
    return {baud, frame};
}

UartByte clean(std::uint8_t v) {
    return {v, false, false, false};
}
UartByte parityError(std::uint8_t v) {
    return {v, true, false, false};
}
UartByte framingError(std::uint8_t v) {
    return {v, false, true, false};
}
UartByte lineBreak() {
    return {0, false, false, true};
}

struct HandCase {
    const char* name;
    LineSetting receiver;
    std::string sent; // sent at 9600 8N1
    std::vector<UartByte> expected;
};

std::ostream& operator<<(std::ostream& o, const HandCase& c) {
    return o << c.name;
}

// "A" is 0x41: on the line (T = 1/9600 s) start 0 | d0..d7 1 0 0 0 0 0 1 0 | stop 1, the line
// high before and after. Times below count from the start edge, in T.
const HandCase kHandCases[] = {
    // Every sample lands in its own bit.
    {"SameSetting", at(9600, {8, 'N', 1}), "A", {clean(0x41)}},
    // Data d0..d6 = 0x41; the parity sample is d7 = 0, the even parity of 0x41 (two ones) is 0;
    // the stop sample at 9.5 T is the stop bit: "A" reads the same.
    {"SevenEvenOne", at(9600, {7, 'E', 1}), "A", {clean(0x41)}},
    // As above, but odd parity wants 1: a parity error.
    {"SevenOddOne", at(9600, {7, 'O', 1}), "A", {parityError(0x41)}},
    // Parity sampled at 9.5 T is the stop bit (1); 0x41 has two ones, even parity wants 0; the
    // stop sample at 10.5 T is idle line: a parity error only.
    {"EightEvenOne", at(9600, {8, 'E', 1}), "A", {parityError(0x41)}},
    // Samples at 2 T steps from 1 T: the start sample at 1 T falls on the edge to d0 and reads
    // its 1: no start bit. The next falling edge is d1 at 2 T; samples at 3, 5, 7, 9, 11 ... T
    // read d2 (0: a start bit), d4 0, d6 1, stop 1, then idle 1s, and the stop at 21 T: 0xFE.
    {"HalfRate", at(4800, {8, 'N', 1}), "A", {clean(0xFE)}},
    // Samples at T/2 steps from T/4: start 0, then 0 1 1 0 0 0 0 0 (0x06) and the stop sample at
    // 4.75 T in d4 = 0: a framing error. The receiver waits for the line to go high (d6 at 7 T),
    // takes the fall to d7 at 8 T as a start, reads 0 (d7), 1 1 (stop), 1 1 1 1 1 (idle): 0xFE.
    {"DoubleRate", at(19200, {8, 'N', 1}), "A", {framingError(0x06), clean(0xFE)}},
    // Five data bits 1 0 0 0 0 (0x01); the stop sample at 6.5 T is d5 = 0: a framing error.
    // Line high again at d6 (7 T), the fall to d7 at 8 T starts 0 | 1 (stop) 1 1 1 1 (idle).
    {"FiveBitsReadEight", at(9600, {5, 'N', 1}), "A", {framingError(0x01), clean(0x1F)}},
    // A NUL at 8N1 read with 7 data bits: start, seven data bits and the stop sample (d7) all
    // low: a break.
    {"NulReadAsBreak", at(9600, {7, 'N', 1}), std::string(1, '\0'), {lineBreak()}},
    // The same NUL read at 8N1 is a plain 0.
    {"NulSameSetting", at(9600, {8, 'N', 1}), std::string(1, '\0'), {clean(0)}},
};

class HandWorked : public testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, ReceiverGetsWhatTheBitTimingGives) {
    const HandCase& c = GetParam();
    EXPECT_EQ(receiveAt(at(9600, {8, 'N', 1}), c.receiver, c.sent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(A, HandWorked, testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every frame of the list at every baud rate of the list carries every byte's data bits.
TEST(UartLine, EveryFrameRoundTripsAtItsOwnSetting) {
    std::string all;
    for (int v = 0; v < 256; ++v)
        all += static_cast<char>(v);
    for (int pr = 0; frameFormat(pr); ++pr) {
        for (int bd = 0; baudRate(bd); ++bd) {
            const LineSetting s = at(*baudRate(bd), *frameFormat(pr));
            SCOPED_TRACE(describeLine(s));
            const std::vector<UartByte> got = receiveAt(s, s, all);
            ASSERT_EQ(got.size(), all.size());
            for (int v = 0; v < 256; ++v)
                ASSERT_EQ(got[static_cast<std::size_t>(v)],
                          clean(static_cast<std::uint8_t>(v & ((1 << s.frame.dataBits) - 1))));
        }
    }
}

TEST(UartLine, LowLineIsOneBreakUntilItIsHighAgain) {
    const LineSetting s = at(9600, {8, 'N', 1});
    std::vector<LineRun> runs{{true, 0.01}, {false, 0.05}, {true, 0.01}};
    UartReceiver rx(s);
    std::vector<UartByte> out;
    rx.feed(runs, out);
    EXPECT_EQ(out, std::vector<UartByte>{lineBreak()});
}

TEST(UartLine, ReceiverWaitsForHighLineBeforeItsFirstCharacter) {
    // A receiver set up while the line is low (inside a character) takes no start from it.
    UartReceiver rx(at(9600, {8, 'N', 1}));
    std::vector<LineRun> runs{{false, 3.0 / 9600}, {true, 2.0 / 9600}};
    UartSender(at(9600, {8, 'N', 1})).send("A", runs);
    std::vector<UartByte> out;
    rx.feed(runs, out);
    EXPECT_EQ(out, std::vector<UartByte>{clean(0x41)});
}

TEST(UartLine, SenderSendsOnlyTheFramesDataBits) {
    // 'A' (0x41) at 5 data bits leaves 0x01; the runs are start, d0, d1..d4, stop.
    std::vector<LineRun> runs;
    UartSender(at(9600, {5, 'N', 2})).send("A", runs);
    const double t = 1.0 / 9600;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_FALSE(runs[0].high);
    EXPECT_DOUBLE_EQ(runs[1].seconds, t);
    EXPECT_DOUBLE_EQ(runs[2].seconds, 4 * t);
    EXPECT_TRUE(runs[3].high);
    EXPECT_DOUBLE_EQ(runs[3].seconds, 2 * t);
    EXPECT_DOUBLE_EQ(UartSender(at(9600, {5, 'N', 2})).characterSeconds(), 8 * t);
}

// A line with errors (a 7E1 sender read too fast) fed in random pieces, runs cut at random
// points, gives what one feed gives.
TEST(UartLine, PiecesOfAnySizeGiveWhatOneFeedGives) {
    std::vector<LineRun> runs;
    UartSender::idle(0.01, runs);
    UartSender(at(9600, {7, 'E', 1})).send("ST,GS,+0001.234kg\r\nUS,GS,-0012.5kg\r\n", runs);
    UartSender::idle(0.01, runs);
    const LineSetting receiver = at(19200, {8, 'N', 1});

    std::vector<UartByte> whole;
    UartReceiver(receiver).feed(runs, whole);
    ASSERT_GT(whole.size(), 20u);

    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        std::vector<LineRun> cut;
        for (const LineRun& r : runs) {
            const double part = std::uniform_real_distribution<double>(0, 1)(rng);
            cut.push_back({r.high, r.seconds * part});
            cut.push_back({r.high, r.seconds * (1 - part)});
        }
        UartReceiver rx(receiver);
        std::vector<UartByte> pieces;
        for (std::size_t i = 0; i < cut.size();) {
            const std::size_t n = std::min<std::size_t>(cut.size() - i, rng() % 7);
            rx.feed(std::span(cut).subspan(i, n), pieces);
            i += n;
        }
        EXPECT_EQ(pieces, whole) << "round " << round;
    }
}

} // namespace
