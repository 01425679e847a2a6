// The formats byte by byte, and each format's own settings making the display (readRecord)
// show the weight of its records; the weight sequences and their refusals.
#include "display/ScaleRecord.h"
#include "scaleline/ScaleFormats.h"

#include <gtest/gtest.h>

using namespace lx40;

namespace {

// Two tables and two loops check the scale formats, and three tests check the weight sequences
// that feed them. A hand-written row pins the exact bytes a format writes for one reading, then
// has readRecord decode those bytes under the format's own settings. The loops do the same with
// readings from the weight cycle, first record by record, then cut out of one continuous line. The
// sequence tests compare parsed texts with expected readings and refusal codes. Nothing is shared
// between tests but the constant tables and the two reading builders.
struct FormatCase {
    const char* name;
    const char* format;
    ScaleReading reading;
    std::string record;
    std::string shown; // "ERROR": the error text; "": the record does not count
};

// Lets GoogleTest name the case in a failure message instead of dumping the struct's raw bytes.
std::ostream& operator<<(std::ostream& o, const FormatCase& c) {
    return o << c.name;
}

ScaleReading reading(double w, int decimals, bool stable = true, double tare = 0) {
    return {w, decimals, stable, false, tare};
}
// An error carries weight 0 and is not stable, so code that counts zero or moving readings has to
// look at the error flag first.
ScaleReading failed(int decimals) {
    return {0, decimals, false, true, 0};
}

// Shown texts keep their leading blanks: five places, plus one when there is a point, so 1234
// gives " 1234" and 0.5 gives "   0.5". In StxError the literal is split after \x02 because E is a
// hex digit and would be taken into the escape.
const FormatCase kFormatCases[] = {
    {"StgsSteady", "stgs", reading(1.234, 3), "ST,GS,+0001.234kg\r\n", " 1.234"},
    {"StgsMovingNegative", "stgs", reading(-12.5, 1, false), "US,GS,-000012.5kg\r\n", " -12.5"},
    {"StgsZero", "stgs", reading(0, 2), "ST,GS,+00000.00kg\r\n", "  0.00"},
    {"StgsOverload", "stgs", failed(3), "OL,GS,---------kg\r\n", "ERROR"},
    {"StxGross", "stx", reading(12.345, 3), "\x02SG  12.345   0.000\r", "12.345"},
    {"StxNetMoving", "stx", reading(-1.5, 1, false, 2), "\x02MN    -1.5     2.0\r", "  -1.5"},
    {"StxError", "stx", failed(3), "\x02" "EG----------------\r", "ERROR"},
    {"PlainSteady", "plain", reading(12.345, 3), "   12.345 kg\r\n", "12.345"},
    {"PlainWhole", "plain", reading(1234, 0), "     1234 kg\r\n", " 1234"},
    {"PlainError", "plain", failed(3), "--------- kg\r\n", ""},
    {"FlagSteady", "flag", reading(12.345, 3), "S 0012,345\r", "12.345"},
    {"FlagMovingSmall", "flag", reading(0.5, 1, false), "M 000000,5\r", "   0.5"},
    {"FlagError", "flag", failed(2), "E --------\r", "ERROR"},
};

class Formats : public testing::TestWithParam<FormatCase> {};

TEST_P(Formats, RecordIsExactAndItsSettingsShowTheWeight) {
    const FormatCase& c = GetParam();
    const ScaleFormat* f = findScaleFormat(c.format);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->record(c.reading), c.record);
    // Decodes the table's record, not the one just generated, so a fault in the writer cannot hide
    // or cause a failure here.
    const RecordReading r = readRecord(f->displaySettings(c.reading.decimals), c.record);
    if (c.shown.empty()) {
        EXPECT_FALSE(r.valid);
    } else {
        ASSERT_TRUE(r.valid) << r.fault.Describe();
        EXPECT_EQ(r.error, c.shown == "ERROR");
        EXPECT_EQ(r.shown(), c.shown);
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Formats, testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each format's statement: the terminator ends its records, the mandatory character is the
// terminator, and the error character is in no record of a weight.
TEST(ScaleFormats, SettingsFitEveryWeightOfTheCycle) {
    WeightSequenceError why;
    const auto cycle = WeightSequence::parse("cycle", why);
    ASSERT_TRUE(cycle);
    // Must stop the test on failure, since first(kFirstFormats) below requires the list to be at
    // least that long.
    ASSERT_GE(scaleFormats().size(), kFirstFormats + 12);
    for (const ScaleFormat& f : scaleFormats().first(kFirstFormats)) {
        SCOPED_TRACE(std::string(f.name));
        // Compares addresses: the lookup has to return this very list element, which also fails if
        // an earlier format has the same name.
        EXPECT_EQ(findScaleFormat(f.name), &f);
        for (int i = 0; i < WeightSequence::kCycleRecords; ++i) {
            const ScaleReading r = cycle->at(static_cast<std::uint64_t>(i));
            const DisplaySettings s = f.displaySettings(r.decimals);
            const std::string record = f.record(r);
            EXPECT_EQ(static_cast<unsigned char>(record.back()), s.tm);
            EXPECT_EQ(s.kr, s.tm);
            const RecordReading shown = readRecord(s, record);
            if (r.error) {
                // Validity is not asserted for an error, because a format without an error
                // character may yield a record that does not count, as PlainError does.
                EXPECT_EQ(shown.error, f.hasErrorCharacter) << record;
            } else {
                ASSERT_TRUE(shown.valid) << record << shown.fault.Describe();
                EXPECT_FALSE(shown.error) << record;
            }
        }
    }
    EXPECT_EQ(findScaleFormat("nope"), nullptr);
}

// The library's statement: with a format's own settings the display shows, record after record
// as they come on the line, the weight of every reading (its digits where the format writes no
// point) and, on an error, the error text where the format has an error character.
TEST(ScaleFormats, LibraryFormatsOwnSettingsShowTheirWeights) {
    const WeightSequence cycle;
    for (const ScaleFormat& f : scaleFormats().subspan(kFirstFormats)) {
        SCOPED_TRACE(std::string(f.name));
        EXPECT_EQ(findScaleFormat(f.name), &f);
        if (!f.showable)
            continue;
        // One setting serves the whole line, so it uses the decimals of the sequence rather than
        // those of each reading.
        const DisplaySettings s = f.displaySettings(cycle.decimals());
        std::string line;
        std::vector<std::string> want;
        // Runs one record past the cycle: record 0 is left out below, and the extra record repeats
        // its weight.
        for (int i = 0; i <= WeightSequence::kCycleRecords; ++i) {
            const ScaleReading r = cycle.at(static_cast<std::uint64_t>(i));
            line += f.record(r);
            if (i == 0 || (r.error && !f.hasErrorCharacter))
                continue; // cut by the start where a check byte leads; an error not shown
            char text[32];
            std::snprintf(text, sizeof text, "%.3f", r.weight);
            std::string w = text;
            // Without a point the display can only show digits, so 1.234 is expected as "1234".
            if (!f.writesPoint)
                w.erase(w.find('.'), 1);
            want.push_back(r.error ? "ERROR" : w);
        }
        std::vector<std::string> got;
        const char tm = static_cast<char>(s.tm);
        // Each slice starts after one terminator and runs through the next: with terminators at 9
        // and 19 it takes the 10 characters from 10 to 19. Starting at the first terminator skips
        // record 0.
        for (std::size_t from = line.find(tm), at; (at = line.find(tm, from + 1)) != std::string::npos;
             from = at) {
            const RecordReading r = readRecord(s, std::string_view(line).substr(from + 1, at - from));
            if (!r.valid)
                continue;
            std::string shown = f.writesPoint || r.error ? r.shown() : r.cells;
            // The expected texts are not padded, so the display's leading blanks go before
            // comparing.
            shown.erase(0, shown.find_first_not_of(' '));
            got.push_back(shown);
        }
        // Comparing whole lists catches a weight that was skipped as invalid above, as well as
        // extra or reordered ones.
        EXPECT_EQ(got, want);
    }
}

struct SequenceCase {
    const char* text;
    std::vector<ScaleReading> first; // the readings of records 0, 1, ...
};

TEST(WeightSequence, ReadingsFollowTheText) {
    // A ramp takes its decimals from the text (0.25 gives 2), is stable only at its end value,
    // then starts over. Its step is positive in both directions: 2:1:0.5 goes 2, 1.5, 1.
    const SequenceCase cases[] = {
        {"steady:1.234", {reading(1.234, 3), reading(1.234, 3)}},
        {"steady:-7", {reading(-7, 0)}},
        {"ramp:0:1:0.25",
         {reading(0, 2, false), reading(0.25, 2, false), reading(0.5, 2, false),
          reading(0.75, 2, false), reading(1, 2), reading(0, 2, false)}},
        {"ramp:2:1:0.5", {reading(2, 1, false), reading(1.5, 1, false), reading(1, 1),
                          reading(2, 1, false)}},
        {"zero", {reading(0, 3), reading(0, 3)}},
        {"error", {failed(3)}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.text);
        WeightSequenceError why;
        const auto w = WeightSequence::parse(c.text, why);
        ASSERT_TRUE(w);
        // The variable was given no value, so parse has to write None on success too.
        EXPECT_EQ(why, WeightSequenceError::None);
        for (std::size_t i = 0; i < c.first.size(); ++i) {
            const ScaleReading r = w->at(i);
            EXPECT_DOUBLE_EQ(r.weight, c.first[i].weight) << i;
            EXPECT_EQ(r.decimals, c.first[i].decimals) << i;
            EXPECT_EQ(r.stable, c.first[i].stable) << i;
            EXPECT_EQ(r.error, c.first[i].error) << i;
        }
    }
}

TEST(WeightSequence, CycleHoldsSteadyMovingZeroAndError) {
    WeightSequenceError why;
    const auto w = WeightSequence::parse("cycle", why);
    ASSERT_TRUE(w);
    int moving = 0, zero = 0, error = 0;
    for (int i = 0; i < WeightSequence::kCycleRecords; ++i) {
        const ScaleReading r = w->at(static_cast<std::uint64_t>(i));
        // The error test keeps a failed reading from passing as a moving or a zero one.
        moving += !r.stable && !r.error;
        zero += r.weight == 0 && !r.error;
        error += r.error;
        EXPECT_TRUE(weightFits(r.weight, r.decimals));
    }
    EXPECT_GT(moving, 0);
    EXPECT_GT(zero, 0);
    EXPECT_GT(error, 0);
    // The record after the last one starts the cycle again.
    EXPECT_EQ(w->at(WeightSequence::kCycleRecords).weight, w->at(0).weight);
    EXPECT_EQ(WeightSequence{}.kind(), WeightSequence::Kind::Cycle);
    EXPECT_EQ(WeightSequence{}.decimals(), 3);
}

TEST(WeightSequence, RefusalsSayWhy) {
    // A negative step is refused with the same code as a zero step.
    const std::pair<const char*, WeightSequenceError> cases[] = {
        {"heavy", WeightSequenceError::UnknownKind},
        {"", WeightSequenceError::UnknownKind},
        {"steady", WeightSequenceError::WrongCount},
        {"steady:1:2", WeightSequenceError::WrongCount},
        {"zero:1", WeightSequenceError::WrongCount},
        {"steady:1.", WeightSequenceError::NotANumber},
        {"steady:1,5", WeightSequenceError::NotANumber},
        {"steady:abc", WeightSequenceError::NotANumber},
        {"steady:1.23456", WeightSequenceError::TooManyDecimals},
        {"steady:1000.000", WeightSequenceError::TooHeavy},
        {"ramp:0:5:0", WeightSequenceError::ZeroStep},
        {"ramp:0:5:-1", WeightSequenceError::ZeroStep},
    };
    for (const auto& [text, expected] : cases) {
        // Starts as None so that a refusal that leaves the reason unset fails the comparison.
        WeightSequenceError why = WeightSequenceError::None;
        EXPECT_FALSE(WeightSequence::parse(text, why)) << text;
        EXPECT_EQ(why, expected) << text;
    }
}

} // namespace
