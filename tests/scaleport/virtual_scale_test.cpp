// The virtual scale's sending side over the line model: at its own setting a receiver gets every
// record whole and only once it has left the line; at another baud rate it gets something else,
// with line errors; a receiver that changes its setting between records reads the next one whole.
#include "scaleport/VirtualScale.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lx40 {
namespace {

WeightSequence weights(std::string_view text) {
    WeightSequenceError why = WeightSequenceError::None;
    return *WeightSequence::parse(text, why);
}

std::string values(const std::vector<UartByte>& bytes) {
    std::string out;
    for (const UartByte& b : bytes)
        out += static_cast<char>(b.value);
    return out;
}

bool anyError(const std::vector<UartByte>& bytes) {
    for (const UartByte& b : bytes)
        if (b.parityError || b.framingError || b.isBreak)
            return true;
    return false;
}

class EachFormat : public ::testing::TestWithParam<ScaleFormat> {};

TEST_P(EachFormat, AReceiverAtTheScalesSettingGetsEveryRecordWholeOnceItLeftTheLine) {
    const LineSetting line{2400, {8, 'N', 1}};
    VirtualScale scale(line, GetParam(), weights("cycle"));
    const std::string first = GetParam().record(weights("cycle").at(0));
    const std::string second = GetParam().record(weights("cycle").at(1));
    const double one = scale.lineSeconds(first);
    EXPECT_TRUE(scale.receivedBy(one * 0.9, line).empty());
    EXPECT_EQ(values(scale.receivedBy(one, line)), first);
    const std::vector<UartByte> next = scale.receivedBy(one + scale.lineSeconds(second), line);
    EXPECT_EQ(values(next), second);
    EXPECT_FALSE(anyError(next));
    EXPECT_EQ(scale.recordsSent(), 2u);
}

TEST_P(EachFormat, AnotherBaudRateGivesOtherBytesWithLineErrors) {
    const LineSetting sender{9600, {8, 'N', 1}};
    VirtualScale scale(sender, GetParam(), weights("steady:12.345"));
    const std::vector<UartByte> got = scale.receivedBy(1.0, {2400, {8, 'N', 1}});
    std::string sent;
    VirtualScale copy(sender, GetParam(), weights("steady:12.345"));
    while (copy.recordsSent() < scale.recordsSent())
        sent += copy.nextRecord();
    EXPECT_NE(values(got), sent);
    // Seven 6-bit characters a record (0x40 and up) can all be sampled with a high stop bit at a
    // quarter of their rate: there only the bytes differ.
    if (GetParam().name != "sixbit") {
        EXPECT_TRUE(anyError(got));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EachFormat, ::testing::ValuesIn(scaleFormats()),
                         [](const auto& info) {
                             std::string name(info.param.name);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(VirtualScale, AReceiverSetAnewBetweenRecordsReadsTheNextOneWhole) {
    const LineSetting line{4800, {8, 'N', 1}};
    const ScaleFormat& format = scaleFormats().front();
    VirtualScale scale(line, format, weights("steady:1.234"));
    const std::string record = format.record(weights("steady:1.234").at(0));
    const double one = scale.lineSeconds(record);
    scale.receivedBy(3 * one, {19200, {8, 'N', 1}});
    EXPECT_EQ(values(scale.receivedBy(4 * one, line)), record);
}

TEST(VirtualScale, AScaleFarBehindSkipsTheRecordsNobodyHeard) {
    const LineSetting line{57600, {8, 'N', 1}};
    VirtualScale scale(line, scaleFormats().front(), weights("zero"));
    const std::vector<UartByte> got = scale.receivedBy(60.0, line);
    const double one = scale.lineSeconds(scaleFormats().front().record(weights("zero").at(0)));
    // About a second's worth, not a minute's.
    EXPECT_LE(static_cast<double>(scale.recordsSent()), 1.0 / one + 1);
    EXPECT_FALSE(got.empty());
}

} // namespace
} // namespace lx40
