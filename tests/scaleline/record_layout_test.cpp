// The record part of a proposal, from the bytes of a line as its frame reads them: for every
// format of the library, settings under which the display shows the weight of every record as
// the format's own settings do, the error character where the format has one, and "does not
// fit" (with why) where no settings show it; the rules that keep a number's own characters from
// ending a record and tell error states from weights.
#include "display/ScaleRecord.h"
#include "scaleline/RecordLayout.h"
#include "scaleline/ScaleFormats.h"

#include <gtest/gtest.h>

using namespace lx40;

namespace {

std::string lineOf(const ScaleFormat& f, const WeightSequence& w, int readings, int from = 0) {
    std::string line;
    for (int i = from; i < from + readings; ++i)
        line += f.record(w.at(static_cast<std::uint64_t>(i)));
    return line;
}

DisplaySettings applied(const RecordLayout& r) {
    DisplaySettings s;
    s.tm = r.tm;
    s.kr = r.kr;
    s.le = r.le;
    s.lh = r.lh;
    s.tp = r.tp;
    s.nm = r.nm;
    if (r.hk >= 0)
        s.hk = r.hk;
    return s;
}

class LibraryLayout : public testing::TestWithParam<const ScaleFormat*> {};

// Two cycles, heard from the middle of a record on.
TEST_P(LibraryLayout, ShowsWhatTheFormatsOwnSettingsShowOrDoesNotFit) {
    const ScaleFormat& f = *GetParam();
    const WeightSequence cycle;
    const std::string line = lineOf(f, cycle, 2 * WeightSequence::kCycleRecords + 2).substr(3);
    const RecordLayout r = proposeRecordLayout(line);
    if (!f.showable) {
        EXPECT_FALSE(r.fits());
        EXPECT_LT(r.readShare(), 0.5);
        EXPECT_EQ(r.hk, -1);
        return;
    }
    ASSERT_TRUE(r.fits()) << static_cast<int>(r.noFit);
    EXPECT_EQ(r.readShare(), 1.0) << r.readRight << " of " << r.weightRecords;
    EXPECT_EQ(shownRightShare(f, applied(r), cycle, 3 * WeightSequence::kCycleRecords), 1.0);
    // The error character where the format has one (the share above says that it shows the
    // error text where the format's own does).
    EXPECT_EQ(r.hk >= 0, f.hasErrorCharacter);
    EXPECT_GE(r.errorRecords, 2u);
}

INSTANTIATE_TEST_SUITE_P(Formats, LibraryLayout,
                         testing::ValuesIn([] {
                             std::vector<const ScaleFormat*> v;
                             for (const ScaleFormat& f : scaleFormats())
                                 v.push_back(&f);
                             return v;
                         }()),
                         [](const auto& info) {
                             std::string name(info.param->name);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

struct NoFitCase {
    const char* name;
    const char* format;
    NoFitReason reason;
};

TEST(RecordLayout, SaysWhyNoSettingsShowTheWeight) {
    const NoFitCase cases[] = {
        {"digits in reverse order", "reversed", NoFitReason::ReversedDigits},
        {"no digits at all", "sixbit", NoFitReason::NoDigits},
    };
    for (const NoFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = lineOf(*findScaleFormat(c.format), WeightSequence{}, 24);
        EXPECT_EQ(proposeRecordLayout(line).noFit, c.reason);
    }
    EXPECT_EQ(proposeRecordLayout("").noFit, NoFitReason::NoRecords);
    // A weight of 7 digits does not fit 5 places, whatever is cut from the ends.
    std::string wide;
    for (int i = 0; i < 20; ++i)
        wide += "W " + std::to_string(1234500 + 11 * i) + "\r\n";
    EXPECT_EQ(proposeRecordLayout(wide).noFit, NoFitReason::TooWide);
}

// A pause or an overload that lasts the whole listen: records, but no weight among them.
TEST(RecordLayout, AnOverloadAloneIsNoWeight) {
    WeightSequenceError why;
    const std::string line =
        lineOf(*findScaleFormat("stgs"), *WeightSequence::parse("error", why), 20);
    const RecordLayout r = proposeRecordLayout(line);
    EXPECT_FALSE(r.fits());
    EXPECT_EQ(r.weightRecords, 0u);
}

// Signs, points, commas, digits and blanks stand inside the numbers: a line of records that
// end in "=" and hold all of them is split at "=".
TEST(RecordLayout, ANumbersOwnCharacterIsNoTerminator) {
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += " +" + std::to_string(10 + i) + ".5 kg=";
    const RecordLayout r = proposeRecordLayout(line);
    ASSERT_TRUE(r.fits());
    EXPECT_EQ(r.tm, '=');
    EXPECT_EQ(r.tp, 1);
    EXPECT_EQ(r.readShare(), 1.0);
}

TEST(RecordLayout, WeightAsShown) {
    const std::pair<const char*, const char*> cases[] = {
        {"+0012.345", "12.345"}, {"-0001,500", "-1.500"}, {"0.000", "0.000"},
        {"-0.000", "0.000"},     {"012345", "12345"},     {"000000", "0"},
        {"7", "7"},
    };
    for (const auto& [number, shown] : cases)
        EXPECT_EQ(weightAsShown(number), shown) << number;
}

} // namespace
