/*
 * Checks how TComPort reads a terminator written as #<code> groups, what it gives back as
 * canonical text, and the values a new port starts with. No port is opened, so no device is
 * needed.
 */
#include "seriallink/TComPort.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

struct Row {
    const char* text;
    const char* reading; // its canonical text
    // The reading is checked after a throw too: a refused text leaves the default #13#10, not the
    // previous terminator.
    bool throws;
};

class TerminatorTest : public ::testing::TestWithParam<Row> {};

TEST_P(TerminatorTest, ParsesAndReadsBack) {
    const Row& row = GetParam();
    TComPort port;
    port.SetTerminator("#65"); // something else first, so that a failure visibly resets it
    if (row.throws) {
        try {
            port.SetTerminator(row.text);
            // Reached when nothing was thrown; FAIL also returns, so the reading is not compared
            // then.
            FAIL() << "no EComError for " << row.text;
        } catch (const EComError& e) {
            EXPECT_STREQ(e.what(), "Illegal terminator string.\rformat : "
                                   "#<asciicode>#<asciicode>#<...>\rexample: #13#10");
        }
    } else {
        port.SetTerminator(row.text);
    }
    EXPECT_EQ(port.Terminator(), row.reading);
}

// Codes are cut to a byte: 300 - 256 = 44, and -1 becomes 255. The first character is dropped
// unread, so "13#10" gives #3#10. A lone trailing # is ignored, but an empty group in the middle
// throws.
INSTANTIATE_TEST_SUITE_P(Texts, TerminatorTest,
                         ::testing::Values(Row{"#13#10", "#13#10", false}, Row{"#10", "#10", false},
                                           Row{"#65#66", "#65#66", false},
                                           Row{"#300", "#44", false}, Row{"", "#13#10", false},
                                           Row{"#", "#13#10", false}, Row{"13#10", "#3#10", false},
                                           Row{"#$41", "#65", false}, Row{"#-1", "#255", false},
                                           Row{"#13##10", "#13#10", true},
                                           Row{"#13#A", "#13#10", true},
                                           Row{"#13#$", "#13#10", true},
                                           Row{"#13#", "#13", false}));

TEST(TComPortDefaults, AreTheComponentDefaults) {
    TComPort port;
    EXPECT_EQ(port.Port, "COM1");
    EXPECT_EQ(port.Baud, 9600u);
    EXPECT_EQ(port.DataBits, 8);
    EXPECT_EQ(port.Parity, ptNONE);
    EXPECT_EQ(port.StopBits, sbONE);
    EXPECT_EQ(port.WinQSizeIn, 8192u);
    EXPECT_EQ(port.WinQSizeOut, 8192u);
    EXPECT_EQ(port.ReceiveMode, rmTERM);
    EXPECT_EQ(port.Terminator(), "#13#10");
    EXPECT_FALSE(port.Connected());
}

} // namespace
} // namespace lx40
