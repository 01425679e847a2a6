// The virtual scale in line time: what a receiver at one setting hears of a sender at another,
// the timeline going on across listens, and the silent, noisy and changing lines.
#include "scaleline/ModelListener.h"

#include <gtest/gtest.h>

using namespace lx40;

namespace {

const LineSetting k9600{9600, {8, 'N', 1}};

WeightSequence weights(const char* text) {
    WeightSequenceError why;
    return *WeightSequence::parse(text, why);
}

std::string valuesOf(const std::vector<UartByte>& bytes) {
    std::string s;
    for (const UartByte& b : bytes)
        s += static_cast<char>(b.value);
    return s;
}

std::size_t errorsIn(const std::vector<UartByte>& bytes) {
    std::size_t n = 0;
    for (const UartByte& b : bytes)
        n += b.parityError || b.framingError || b.isBreak;
    return n;
}

struct HeardCase {
    const char* name;
    LineSetting sender, receiver;
    unsigned mask;      // the received values are the records' bytes under this mask ...
    bool parityErrors;  // ... with some parity errors (not on every byte)
    bool anyErrors;     // for a wrong rate: errors at all
};

std::ostream& operator<<(std::ostream& o, const HeardCase& c) {
    return o << c.name;
}

const HeardCase kHeardCases[] = {
    {"SameSetting", k9600, k9600, 0xFF, false, false},
    {"TwoStopBitsReadWithOne", {9600, {8, 'N', 2}}, k9600, 0xFF, false, false},
    {"SevenEvenReadAsItself", {9600, {7, 'E', 1}}, {9600, {7, 'E', 1}}, 0x7F, false, false},
    // The 8th data bit is sampled as the parity bit: its 0 is wrong where the low 7 are odd.
    {"EightNoneReadAsSevenEven", k9600, {9600, {7, 'E', 1}}, 0x7F, true, true},
    {"WrongRate", k9600, {4800, {8, 'N', 1}}, 0, false, true},
};

class Heard : public testing::TestWithParam<HeardCase> {};

TEST_P(Heard, ReceiverGetsWhatTheLineCarries) {
    const HeardCase& c = GetParam();
    ModelListener line(c.sender, *findScaleFormat("stgs"), weights("ramp:0:9:0.5"));
    const LineListener::Heard h = line.listen(c.receiver, 1.0);
    EXPECT_TRUE(h.failure.ok());
    EXPECT_DOUBLE_EQ(h.seconds, 1.0);
    ASSERT_FALSE(h.bytes.empty());
    if (c.mask != 0) {
        std::string expected;
        const ScaleFormat& f = *findScaleFormat("stgs");
        const WeightSequence w = weights("ramp:0:9:0.5");
        for (std::uint64_t i = 0; expected.size() < h.bytes.size(); ++i)
            expected += f.record(w.at(i));
        expected.resize(h.bytes.size());
        for (char& ch : expected)
            ch = static_cast<char>(static_cast<unsigned char>(ch) & c.mask);
        EXPECT_EQ(valuesOf(h.bytes), expected);
        const std::size_t errors = errorsIn(h.bytes);
        if (c.parityErrors) {
            EXPECT_GT(errors, 0u);
            EXPECT_LT(errors, h.bytes.size());
        } else {
            EXPECT_EQ(errors, 0u);
        }
    } else {
        EXPECT_EQ(errorsIn(h.bytes) > 0, c.anyErrors);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Heard, testing::ValuesIn(kHeardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line goes on while nobody listens at the right setting: the second listen hears later
// records, not the first ones again.
TEST(ModelListener, LineGoesOnAcrossListens) {
    ModelListener line(k9600, *findScaleFormat("plain"), weights("ramp:0:90:1.0"), 0.05);
    const auto first = line.listen(k9600, 0.5);
    line.listen({300, {8, 'N', 1}}, 2.0);
    const auto later = line.listen(k9600, 0.5);
    EXPECT_DOUBLE_EQ(line.lineSeconds(), 3.0);
    const std::string a = valuesOf(first.bytes), b = valuesOf(later.bytes);
    EXPECT_EQ(a.substr(0, 14), "      0.0 kg\r\n");
    // About 15 records a second (14 bytes at 960 a second and 50 ms before each): 2.5 s on,
    // the weight has grown to about 38.
    const std::size_t next = b.find('\n') + 1;
    ASSERT_LT(next + 9, b.size());
    EXPECT_NEAR(std::stod(b.substr(next, 9)), 38, 2) << b;
    EXPECT_NEAR(static_cast<double>(line.recordsSent()), 46, 2);
}

TEST(ModelListener, SilentLineGivesNothing) {
    ModelListener line = ModelListener::silentLine();
    for (const LineSetting& s : {k9600, LineSetting{300, {5, 'E', 2}}})
        EXPECT_TRUE(line.listen(s, 1.0).bytes.empty());
}

TEST(ModelListener, NoiseGivesBytesWithErrorsTheSameForOneSeed) {
    ModelListener a = ModelListener::noiseLine(3), b = ModelListener::noiseLine(3);
    const auto ha = a.listen(k9600, 0.5), hb = b.listen(k9600, 0.5);
    EXPECT_GT(ha.bytes.size(), 100u);
    EXPECT_GT(errorsIn(ha.bytes), ha.bytes.size() / 10);
    EXPECT_EQ(ha.bytes, hb.bytes);
}

TEST(ModelListener, SenderChangesItsSettingAfterItsTime) {
    const LineSetting slow{2400, {8, 'N', 1}};
    ModelListener line(k9600, *findScaleFormat("stgs"), weights("steady:1.5"));
    line.changeSettingAfter(2.0, slow);
    EXPECT_EQ(errorsIn(line.listen(k9600, 1.5).bytes), 0u);
    line.listen(k9600, 1.0); // the change happens in here
    EXPECT_GT(errorsIn(line.listen(k9600, 1.0).bytes), 0u);
    // In step from the end of the first record on (the listen may begin inside one).
    auto after = line.listen(slow, 1.0).bytes;
    const std::size_t next = valuesOf(after).find('\n') + 1;
    ASSERT_LT(next + 20, after.size());
    after.erase(after.begin(), after.begin() + static_cast<std::ptrdiff_t>(next));
    EXPECT_EQ(errorsIn(after), 0u);
}

} // namespace
