// The tty layer's handling of line errors, as a table of hand-worked cases: what a program
// reads of the same received characters under each set of input flags, what a virtual scale
// writes into a pseudo terminal for it, and the marks read back into characters.
#include "scaleport/TtyMarks.h"

#include <gtest/gtest.h>

#include <vector>

namespace lx40 {
namespace {

using namespace std::string_literals;

UartByte data(std::uint8_t v) {
    return UartByte{v};
}
UartByte parityError(std::uint8_t v) {
    UartByte b{v};
    b.parityError = true;
    return b;
}
UartByte framingError(std::uint8_t v) {
    UartByte b{v};
    b.framingError = true;
    return b;
}
UartByte lineBreak() {
    UartByte b{0};
    b.isBreak = true;
    return b;
}

// 'A', a data \377, a parity error on 'B', a framing error on 'C', a break, 'D'.
const std::vector<UartByte> kReceived = {data('A'),         data(0xFF), parityError('B'),
                                         framingError('C'), lineBreak(), data('D')};

struct FlagsCase {
    const char* name;
    TtyInputFlags flags;
    std::string reads;     // what a program reads from a UART
    std::string ptyWrites; // what the virtual scale writes into a pseudo terminal for it
};

class TtyFlags : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(TtyFlags, ReadsAsTheTtyLayerHandsIt) {
    EXPECT_EQ(ttyDelivery(kReceived, GetParam().flags), GetParam().reads);
}

TEST_P(TtyFlags, PseudoTerminalGetsWhatItsLineDisciplineTurnsIntoTheClosest) {
    EXPECT_EQ(ptyWriteFor(kReceived, GetParam().flags), GetParam().ptyWrites);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, TtyFlags,
    ::testing::Values(
        // Nothing asked: errors pass as the sampled value, a break as \0.
        FlagsCase{"none", {}, "A\377BC\0D"s, "A\377BC\0D"s},
        // Checked without marks: every error and the break as \0.
        FlagsCase{"inpck", {.inpck = true}, "A\377\0\0\0D"s, "A\377\0\0\0D"s},
        // Marked: \377 \0 X, a break \377 \0 \0, data \377 doubled. The line discipline of a
        // pseudo terminal doubles a written \377 itself and cannot be given a mark.
        FlagsCase{"inpck+parmrk",
                  {.inpck = true, .parmrk = true},
                  "A\377\377\377\0B\377\0C\377\0\0D"s,
                  "A\377\0\0\0D"s},
        // Bytes with errors dropped.
        FlagsCase{"inpck+ignpar", {.inpck = true, .ignpar = true}, "A\377\0D"s, "A\377\0D"s},
        FlagsCase{"ignbrk", {.ignbrk = true}, "A\377BCD"s, "A\377BCD"s},
        FlagsCase{"brkint", {.brkint = true}, "A\377BCD"s, "A\377BCD"s},
        // Marks without the check mark only breaks; data \377 is still doubled.
        FlagsCase{"parmrk", {.parmrk = true}, "A\377\377BC\377\0\0D"s, "A\377BC\0D"s}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (c == '+')
                c = '_';
        return n;
    });

TEST(MarkDecoder, ReadsMarksBackIntoTheCharactersAndTheirErrors) {
    const std::string marked = ttyDelivery(kReceived, {.inpck = true, .parmrk = true});
    std::vector<UartByte> noParity, withParity;
    MarkDecoder(true, false).feed(marked, noParity);
    MarkDecoder(true, true).feed(marked, withParity);
    // Without parity in the frame every marked error is a framing error, with it a parity
    // error: the tty layer marks both alike.
    EXPECT_EQ(noParity, (std::vector<UartByte>{data('A'), data(0xFF), framingError('B'),
                                               framingError('C'), lineBreak(), data('D')}));
    EXPECT_EQ(withParity, (std::vector<UartByte>{data('A'), data(0xFF), parityError('B'),
                                                 parityError('C'), lineBreak(), data('D')}));
}

TEST(MarkDecoder, CompletesAMarkSplitBetweenReads) {
    const std::string marked = "\377\377\377\0B\377\0\0"s;
    for (std::size_t cut = 0; cut <= marked.size(); ++cut) {
        MarkDecoder decoder(true, true);
        std::vector<UartByte> out;
        decoder.feed(marked.substr(0, cut), out);
        decoder.feed(marked.substr(cut), out);
        EXPECT_EQ(out, (std::vector<UartByte>{data(0xFF), parityError('B'), lineBreak()}))
            << "cut at " << cut;
    }
}

TEST(MarkDecoder, OnAPseudoTerminalANulStandsForTheErrorItCouldNotMark) {
    // What the scale writes for it, A \377 \0 \0 \0 D, with the \377 doubled by the line
    // discipline on its way to the listener.
    ASSERT_EQ(ptyWriteFor(kReceived, {.inpck = true, .parmrk = true}), "A\377\0\0\0D"s);
    std::vector<UartByte> out;
    MarkDecoder(true, false, true).feed("A\377\377\0\0\0D"s, out);
    EXPECT_EQ(out, (std::vector<UartByte>{data('A'), data(0xFF), framingError(0), framingError(0),
                                          framingError(0), data('D')}));
}

TEST(MarkDecoder, KeepsEveryByteOfWhatIsNoMarkAndOfAnUnmarkedStream) {
    std::vector<UartByte> strange, plain;
    MarkDecoder(true, false).feed("\377X\0"s, strange);
    EXPECT_EQ(strange, (std::vector<UartByte>{data(0xFF), data('X'), data(0)}));
    MarkDecoder(false, false).feed("\377\0X"s, plain);
    EXPECT_EQ(plain, (std::vector<UartByte>{data(0xFF), data(0), data('X')}));
}

} // namespace
} // namespace lx40
