/*
 * Runs ParseInteger over a table of texts, each paired with the number expected, or with nullopt
 * where the text must be refused.
 */
#include "system/ParseInteger.h"

#include <gtest/gtest.h>

namespace lx40 {
namespace {

struct Row {
    const char* text;
    std::optional<std::int32_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<Row> {};

TEST_P(ParseIntegerTest, Converts) {
    EXPECT_EQ(ParseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Hex digits may fill all 32 bits, so $FFFFFFFF reads as -1, while decimal 2147483648, one above
// the largest value, is refused. Blanks may lead, but not trail or follow the sign.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseIntegerTest,
    ::testing::Values(Row{"13", 13}, Row{"  7", 7}, Row{"+5", 5}, Row{"-1", -1}, Row{"03", 3},
                      Row{"$1F", 31}, Row{"x1f", 31}, Row{"X10", 16}, Row{"0x10", 16},
                      Row{"0X10", 16}, Row{"-$10", -16}, Row{"2147483647", 2147483647},
                      Row{"-2147483648", INT32_MIN}, Row{"$FFFFFFFF", -1},
                      // not numbers
                      Row{"", std::nullopt}, Row{" ", std::nullopt}, Row{"A", std::nullopt},
                      Row{"$", std::nullopt}, Row{"0x", std::nullopt}, Row{"12 ", std::nullopt},
                      Row{"1a", std::nullopt}, Row{"2147483648", std::nullopt},
                      Row{"$100000000", std::nullopt}, Row{"- 1", std::nullopt}));

} // namespace
} // namespace lx40
