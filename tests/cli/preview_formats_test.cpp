// lx40 preview reads the virtual scale's formats as the display does: with each format's own
// display settings, the records of a steady weight show that weight, and an error record shows
// the error text where the format has an error character (and does not count where it has none).
#include "RunLx40.h"
#include "support/CleanEnvironment.h"
#include "support/TempDir.h"
#include "scaleline/ScaleFormats.h"
#include "settings/SettingsFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace lx40 {
namespace {

using Environment = test::FixtureEnvironment;

using test::ProgramRun;
using test::TempDir;

WeightSequence weights(std::string_view text) {
    WeightSequenceError why = WeightSequenceError::None;
    return *WeightSequence::parse(text, why);
}

// What one output line of preview shows between its brackets, leading blanks dropped.
std::string shownOn(const std::string& line) {
    const std::size_t open = line.find('['), close = line.find(']');
    if (open == std::string::npos || close == std::string::npos)
        return "?";
    std::string shown = line.substr(open + 1, close - open - 1);
    shown.erase(0, shown.find_first_not_of(' '));
    return shown;
}

class PreviewFormat : public testing::TestWithParam<ScaleFormat> {};

TEST_P(PreviewFormat, ItsOwnSettingsShowTheWeightOfItsRecords) {
    const ScaleFormat& f = GetParam();
    TempDir dir;
    Environment env(dir);
    const WeightSequence steady = weights("steady:12.345");
    const DisplaySettings s = f.displaySettings(steady.decimals());
    const std::string file = dir.file("scale.lx4");
    ASSERT_TRUE(savefile(file, s).ok());
    const std::string in = dir.file("records");
    {
        std::ofstream out(in, std::ios::binary);
        out << f.record(steady.at(0)) << f.record(steady.at(1)) << f.record(weights("error").at(0));
    }
    const ProgramRun r = test::runLx40In(dir, {"preview", file, "--raw"}, env.envp(), in);
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second, error;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, error);
    EXPECT_EQ(shownOn(first), "12.345") << r.out;
    EXPECT_EQ(shownOn(second), "12.345") << r.out;
    if (f.hasErrorCharacter) {
        EXPECT_EQ(shownOn(error), s.ht) << r.out;
        EXPECT_NE(error.find("error character"), std::string::npos) << r.out;
    } else {
        EXPECT_NE(error.find("not valid"), std::string::npos) << r.out;
    }
}

// The virtual scale's first formats (one record a reading, read from its first byte); the
// library's layouts are read with their own settings by the scale line's tests.
INSTANTIATE_TEST_SUITE_P(Formats, PreviewFormat,
                         testing::ValuesIn(scaleFormats().first(kFirstFormats)),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace lx40
