// lx40 scale and lx40 analyse end to end on pseudo terminals: for every baud rate of the list and
// every format the analyser names the virtual scale's baud rate, terminator and weight field,
// proposes the scale's frame or lists it among those it cannot tell apart, and never writes to
// the line (the scale counts what arrives from it); a silent line, noise, bytes no character
// ends and a line that changes while it listens give exit status 1, no proposal and the reason.
#include "MonitorProcess.h"
#include "RunLx40.h"
#include "support/CleanEnvironment.h"
#include "support/TempDir.h"
#include "display/ScaleRecord.h"
#include "scaleline/ScaleFormats.h"
#include "scaleport/ScaleTerminal.h"
#include "scaleport/VirtualScale.h"
#include "settings/PacketFields.h"
#include "settings/ValueLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <chrono>
#include <random>
#include <thread>
#include <unistd.h>

namespace lx40 {
namespace {

using Environment = test::FixtureEnvironment;

using test::jsonField;
using test::MonitorProcess;
using test::ProgramRun;
using test::TempDir;

// The bound each analysis is given: far above what a clear line needs.
const std::string kSeconds = "30";
constexpr std::string_view kWeights = "cycle";

WeightSequence weights() {
    WeightSequenceError why = WeightSequenceError::None;
    return *WeightSequence::parse(kWeights, why);
}

// The settings a JSON proposal names (as lx40 set would write them), over the defaults.
DisplaySettings proposal(const std::string& json) {
    DisplaySettings s;
    for (const PacketField& f : packetFields()) {
        const std::string v = jsonField(json, std::string(f.key));
        if (v.empty() || v == "null")
            continue;
        if (f.form == FieldForm::Flag)
            s.*f.flag = v == "1";
        else if (f.index)
            s.*f.index = std::stoi(v);
    }
    return s;
}

// What the display shows for a record, blanks around it dropped ("" for a record that does not
// count, the error text for an error record).
std::string shownText(const DisplaySettings& s, const std::string& record) {
    const RecordReading r = readRecord(s, record);
    if (!r.valid)
        return "";
    std::string shown = r.shown();
    shown.erase(0, shown.find_first_not_of(' '));
    return shown;
}

struct GridCase {
    std::string format;
    int bd;
};
void PrintTo(const GridCase& c, std::ostream* o) {
    *o << c.format << " at " << baudRates()[c.bd] << " baud";
}

class AnalyseVirtualScale : public testing::TestWithParam<GridCase> {};

TEST_P(AnalyseVirtualScale, NamesItsBaudFrameTerminatorAndWeightFieldAndNeverWrites) {
    const GridCase& c = GetParam();
    const ScaleFormat* format = findScaleFormat(c.format);
    ASSERT_NE(format, nullptr);
    const std::uint32_t baud = *baudRate(c.bd);
    TempDir dir;
    Environment env(dir);
    MonitorProcess scale(LX40_CLI_PATH,
                         {"--pty", "--baud", std::to_string(baud), "--frame", "8N1", "--format",
                          c.format, "--weight", std::string(kWeights)},
                         env.envp(), "scale");
    const std::string portLine = scale.ReadLine();
    ASSERT_EQ(portLine.rfind("Port: /dev/pts/", 0), 0u) << portLine;
    const std::string pty = portLine.substr(6);

    const ProgramRun run =
        test::runLx40In(dir, {"analyse", "--port", pty, "--json", "--seconds", kSeconds},
                        env.envp());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string& json = run.out;
    ASSERT_EQ(jsonField(json, "verdict"), "decided") << json;
    const DisplaySettings expected = format->displaySettings(weights().decimals());
    EXPECT_EQ(jsonField(json, "bd"), std::to_string(c.bd)) << json;
    EXPECT_EQ(jsonField(json, "tm"), std::to_string(expected.tm)) << json;
    // The weight field: the proposal shows every weight as the format's own settings do.
    const DisplaySettings proposed = proposal(json);
    for (std::uint64_t i = 0; i < WeightSequence::kCycleRecords; ++i) {
        const std::string record = format->record(weights().at(i));
        EXPECT_EQ(shownText(proposed, record), shownText(expected, record)) << record << json;
    }
    // On a pseudo terminal only the stop bits reach the receiver: the scale's 8N1 is the
    // proposal or one of the frames it cannot be told from.
    const std::string pr = jsonField(json, "pr");
    EXPECT_TRUE(pr == "3" || jsonField(json, "sameAtReceiver").find("\"8N1\"") != std::string::npos)
        << json;

    EXPECT_EQ(scale.Stop(), 0);
    std::string last, line;
    while (!(line = scale.ReadLine(2000)).empty())
        last = line;
    EXPECT_NE(last.find("; 0 bytes arrived from the listener"), std::string::npos) << last;
}

std::vector<GridCase> grid() {
    std::vector<GridCase> cases;
    for (const ScaleFormat& f : scaleFormats().first(kFirstFormats))
        for (int bd = 0; baudRate(bd); ++bd)
            cases.push_back({std::string(f.name), bd});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryBaudAndFormat, AnalyseVirtualScale, testing::ValuesIn(grid()),
                         [](const auto& info) {
                             return info.param.format + "_" + baudRates()[info.param.bd];
                         });

// A few layouts of the library at 9600 8N1: the display set by the proposal shows the records
// as the format's own settings do (a check byte after the CR, two record types in turn, an
// overload record of another shape), or the answer is "does not fit" (digits in reverse order)
// with exit status 1, the records heard and why.
class AnalyseLibraryFormat : public testing::TestWithParam<std::string> {};

TEST_P(AnalyseLibraryFormat, ProposalShowsItsRecordsOrDoesNotFit) {
    const ScaleFormat* format = findScaleFormat(GetParam());
    ASSERT_NE(format, nullptr);
    TempDir dir;
    Environment env(dir);
    MonitorProcess scale(LX40_CLI_PATH, {"--pty", "--format", GetParam()}, env.envp(), "scale");
    const std::string portLine = scale.ReadLine();
    ASSERT_EQ(portLine.rfind("Port: /dev/pts/", 0), 0u) << portLine;
    const std::string pty = portLine.substr(6);

    const ProgramRun run = test::runLx40In(
        dir, {"analyse", "--port", pty, "--json", "--seconds", kSeconds}, env.envp());
    if (!format->showable) {
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        EXPECT_EQ(jsonField(run.out, "verdict"), "does-not-fit") << run.out;
        EXPECT_NE(jsonField(run.out, "reason").find("reverse order"), std::string::npos) << run.out;
        EXPECT_NE(jsonField(run.out, "records"), "[]") << run.out;
        EXPECT_EQ(run.out.find("\"bd\""), std::string::npos) << run.out;
    } else {
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        ASSERT_EQ(jsonField(run.out, "verdict"), "decided") << run.out;
        EXPECT_EQ(shownRightShare(*format, proposal(run.out), weights(),
                                  2 * WeightSequence::kCycleRecords),
                  1.0)
            << run.out;
        EXPECT_EQ(jsonField(run.out, "hk") != "null", format->hasErrorCharacter) << run.out;
    }
    EXPECT_EQ(scale.Stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AnalyseLibraryFormat,
                         testing::Values("status3-check", "grosstare", "olexp", "reversed"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A pseudo terminal the test plays the line on, in a thread of its own, while lx40 analyse
// listens at its far end.
class PlayedLine {
public:
    template <class Play> explicit PlayedLine(Play play) {
        EXPECT_TRUE(m_pty.Open()) << m_pty.LastError().Describe();
        m_thread = std::thread([this, play]() mutable {
            const auto start = std::chrono::steady_clock::now();
            while (!m_stop.load()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
                play(m_pty, std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                .count());
            }
        });
    }
    ~PlayedLine() {
        m_stop.store(true);
        m_thread.join();
    }
    const std::string& path() const { return m_pty.SlavePath(); }

private:
    PseudoTerminal m_pty;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Runs the analyser on the line and checks the clear refusal, in JSON and (`text`: a line that
// stays as it is) once more as text.
void expectNoProposal(const std::string& pty, const std::string& verdict, bool text = true) {
    TempDir dir;
    Environment env(dir);
    const ProgramRun run =
        test::runLx40In(dir, {"analyse", "--port", pty, "--json", "--seconds", "20"}, env.envp());
    EXPECT_EQ(run.status, 1) << run.out << run.err;
    EXPECT_EQ(jsonField(run.out, "verdict"), verdict) << run.out;
    EXPECT_FALSE(jsonField(run.out, "reason").empty()) << run.out;
    EXPECT_EQ(run.out.find("\"bd\""), std::string::npos) << run.out;

    if (!text)
        return;
    const ProgramRun again = test::runLx40In(dir, {"analyse", "--port", pty, "--seconds", "20"},
                                             env.envp());
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out.rfind("No proposal: ", 0), 0u) << again.out;
}

TEST(AnalyseLine, ASilentLineGivesNoProposal) {
    PlayedLine line([](PseudoTerminal&, double) {});
    expectNoProposal(line.path(), "silent");
}

TEST(AnalyseLine, NoiseGivesNoProposal) {
    // Random levels in slots of 1/115200 s, received at whatever the analyser set.
    struct Noise {
        std::mt19937 random{20};
        double done = 0;
        ListenerLine line;
        std::optional<UartReceiver> receiver;
    };
    auto noise = std::make_shared<Noise>();
    PlayedLine line([noise](PseudoTerminal& pty, double now) {
        constexpr double kSlot = 1.0 / 115200;
        if (const auto set = listenerLine(pty))
            noise->line = *set;
        if (!noise->receiver || !(noise->receiver->setting() == noise->line.receiver))
            noise->receiver.emplace(noise->line.receiver);
        std::vector<LineRun> runs;
        for (; noise->done < now; noise->done += kSlot)
            runs.push_back({(noise->random() & 1u) != 0, kSlot});
        std::vector<UartByte> bytes;
        noise->receiver->feed(runs, bytes);
        writeToListener(pty, ptyWriteFor(bytes, noise->line.input));
    });
    expectNoProposal(line.path(), "noise");
}

// Printable bytes without a character that ends a record, as fast as the line takes them: no
// proposal, the bytes worded as records longer than any indicator sends.
TEST(AnalyseLine, BytesWithoutATerminatorAreOverlong) {
    auto random = std::make_shared<std::mt19937>(7);
    PlayedLine line([random](PseudoTerminal& pty, double) {
        std::string chunk;
        for (int i = 0; i < 40; ++i)
            chunk += static_cast<char>(0x20 + (*random)() % 0x5F);
        writeToListener(pty, chunk);
    });
    expectNoProposal(line.path(), "overlong");
}

TEST(AnalyseLine, ALineThatChangesWhileItListensGivesNoProposal) {
    const ScaleFormat& format = *findScaleFormat("stgs");
    // 2400 baud at first, found among the first rates tried; then the scale is set to 19200
    // while the analyser reads its records.
    auto before = std::make_shared<VirtualScale>(LineSetting{2400, {8, 'N', 1}}, format, weights());
    auto after = std::make_shared<VirtualScale>(LineSetting{19200, {8, 'N', 1}}, format, weights());
    auto line = std::make_shared<ListenerLine>();
    constexpr double kChangeAt = 3.0;
    PlayedLine played([=](PseudoTerminal& pty, double now) {
        if (now < kChangeAt)
            serveListener(pty, *before, now, *line);
        else
            serveListener(pty, *after, now - kChangeAt, *line);
    });
    expectNoProposal(played.path(), "changing", false);
}

} // namespace
} // namespace lx40
