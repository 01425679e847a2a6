// The analyser against the virtual scale: it names the sender's baud rate and frame (or lists
// the frame among those a receiver cannot tell apart) and a record part that makes the display
// (readRecord) show what the format's own settings show; the silent, noisy and changing lines,
// the bound, cancelling and a listener that fails give their verdicts with nothing proposed.
#include "display/ScaleRecord.h"
#include "scaleline/ModelListener.h"
#include "settings/PacketFields.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <random>

using namespace lx40;

namespace {

// The proposal names the sender's line, and the display set by it shows every record of the
// cycle as the format's own settings do.
void expectNamed(const LineAnalysis& a, const LineSetting& sender, const ScaleFormat& f) {
    ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
    EXPECT_EQ(a.line.baud, sender.baud);
    EXPECT_EQ(*baudRate(a.bd), sender.baud);
    EXPECT_TRUE(sameFrame(*frameFormat(a.pr), a.line.frame));
    const bool listed = std::any_of(a.sameAtReceiver.begin(), a.sameAtReceiver.end(),
                                    [&](const LineFrame& g) { return sameFrame(g, sender.frame); });
    EXPECT_TRUE(sameFrame(a.line.frame, sender.frame) || listed) << describeLine(a.line);
    EXPECT_EQ(a.line.frame.stopBits, 1);
    EXPECT_GT(a.confidence, 0.5);
    EXPECT_GE(a.records.size(), 12u);

    EXPECT_EQ(a.readRight, a.weightRecords);

    const DisplaySettings proposed = a.apply(DisplaySettings{});
    const WeightSequence w = WeightSequence{};
    const DisplaySettings own = f.displaySettings(w.decimals());
    EXPECT_EQ(proposed.hk, own.hk); // the error character where the format has one, else kept
    EXPECT_EQ(shownRightShare(f, proposed, w, 2 * WeightSequence::kCycleRecords), 1.0);
}

class EveryLine : public testing::TestWithParam<const ScaleFormat*> {};

// Every baud rate of the list with every frame of 7 and 8 data bits (the frames text travels
// in); the frames of 5 and 6 data bits are measured by the bench.
TEST_P(EveryLine, NamesTheSendersLineAndWeightField) {
    const ScaleFormat& f = *GetParam();
    for (int bd = 0; baudRate(bd); ++bd)
        for (int pr = 0; frameFormat(pr); ++pr) {
            const LineSetting sender{*baudRate(bd), *frameFormat(pr)};
            if (sender.frame.dataBits < 7)
                continue;
            SCOPED_TRACE(describeLine(sender));
            ModelListener line(sender, f, WeightSequence{});
            const LineAnalysis a = analyseLine(line);
            EXPECT_LE(a.secondsListened, AnalysisOptions{}.maxSeconds);
            expectNamed(a, sender, f);
        }
}

// Over a receiver fixed at 8 data bits the frames of 10 bits and more are told from the bytes
// (parity in the top bit, a second stop bit read as data, framing errors where a parity bit
// was 0).
TEST_P(EveryLine, EightBitListenerTellsFramesFromTheBytes) {
    const ScaleFormat& f = *GetParam();
    for (const char* frame : {"8N1", "8N2", "8E1", "8O2", "7E1", "7O1", "7E2", "7N2"}) {
        const LineSetting sender{4800, {frame[0] - '0', frame[1], frame[2] - '0'}};
        SCOPED_TRACE(describeLine(sender));
        ModelListener line(sender, f, WeightSequence{});
        line.hearAtEightDataBits();
        expectNamed(analyseLine(line), sender, f);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryLine,
                         testing::ValuesIn([] {
                             std::vector<const ScaleFormat*> v;
                             for (const ScaleFormat& f : scaleFormats().first(kFirstFormats))
                                 v.push_back(&f);
                             return v;
                         }()),
                         [](const auto& info) { return std::string(info.param->name); });

// The library of indicator layouts at three lines each (the frames and rates are the same for
// every format): the display set by the proposal shows every record as the format's own
// settings do, or the answer is "does not fit" with nothing proposed. At 4800 baud the 300 baud
// probe hears the records as regular bytes of high bits, which must not outscore the sender's
// rate where its records end in a printable character.
class Library : public testing::TestWithParam<const ScaleFormat*> {};

TEST_P(Library, ProposalShowsTheRecordsOrDoesNotFit) {
    const ScaleFormat& f = *GetParam();
    for (const LineSetting sender : {LineSetting{9600, {8, 'N', 1}}, LineSetting{4800, {7, 'E', 1}},
                                     LineSetting{2400, {7, 'E', 1}}}) {
        SCOPED_TRACE(describeLine(sender));
        ModelListener line(sender, f, WeightSequence{});
        const LineAnalysis a = analyseLine(line);
        if (!f.showable) {
            EXPECT_EQ(a.verdict, AnalysisVerdict::DoesNotFit);
            EXPECT_NE(a.noFit, NoFitReason::None);
            EXPECT_FALSE(a.records.empty()); // what was heard, to show
            EXPECT_EQ(a.apply(DisplaySettings{}), DisplaySettings{});
            continue;
        }
        expectNamed(a, sender, f);
        EXPECT_EQ(a.hk >= 0, f.hasErrorCharacter);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, Library,
                         testing::ValuesIn([] {
                             std::vector<const ScaleFormat*> v;
                             for (const ScaleFormat& f : scaleFormats().subspan(kFirstFormats))
                                 v.push_back(&f);
                             return v;
                         }()),
                         [](const auto& info) {
                             std::string name(info.param->name);
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Record structures the display can be set for, through the model listener: a record whose
// terminator stands first (the line rests before it), and a gross and a tare line in turn that
// differ in their letters and units, not only in their numbers.
std::string rightAligned(const ScaleReading& r) {
    if (r.error)
        return "---------";
    char field[32];
    std::snprintf(field, sizeof field, "%9.*f", r.decimals, r.weight);
    return field;
}

const ScaleFormat kCarriageReturnFirst{
    "cr-first", "CR, the weight right-aligned in 9, blank, unit",
    [](const ScaleReading& r) { return "\r" + rightAligned(r) + " kg"; },
    [](int decimals) {
        DisplaySettings s;
        s.tm = s.kr = 'g';
        s.le = 1;
        s.lh = 2;
        s.tp = decimals;
        return s;
    },
    false};

const ScaleFormat kGrossAndTare{
    "gross-tare-units", "G, gross in 9, kg, CR LF; T, a tare of 0.500 in 9, kg, CR LF",
    [](const ScaleReading& r) {
        ScaleReading tare = r;
        tare.weight = 0.5;
        tare.error = false;
        return "G" + rightAligned(r) + "kg\r\n" + "T" + rightAligned(tare) + "kg\r\n";
    },
    [](int decimals) {
        DisplaySettings s;
        s.tm = '\n';
        s.kr = 'G';
        s.le = 1;
        s.lh = 3;
        s.tp = decimals;
        return s;
    },
    false};

struct StructureCase {
    const char* name;
    const ScaleFormat* format;
    LineSetting sender;
    int tm, kr; // as proposed
};

std::ostream& operator<<(std::ostream& o, const StructureCase& c) {
    return o << c.name;
}

const StructureCase kStructureCases[] = {
    {"TerminatorFirst", &kCarriageReturnFirst, {9600, {8, 'N', 1}}, 'g', 'g'},
    {"TerminatorFirstSevenEven", &kCarriageReturnFirst, {2400, {7, 'E', 1}}, 'g', 'g'},
    {"GrossAndTareLines", &kGrossAndTare, {9600, {8, 'N', 1}}, '\n', 'G'},
    {"GrossAndTareLinesSevenEven", &kGrossAndTare, {2400, {7, 'E', 1}}, '\n', 'G'},
};

class RecordStructure : public testing::TestWithParam<StructureCase> {};

// The display set by the proposal shows each weight as the record that carries it ends (not
// one record late) and shows the gross weight, never the tare.
TEST_P(RecordStructure, ShowsTheWeightOfEachRecordAsItEnds) {
    const StructureCase& c = GetParam();
    ModelListener line(c.sender, *c.format, WeightSequence{});
    const LineAnalysis a = analyseLine(line);
    ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
    EXPECT_EQ(a.line.baud, c.sender.baud);
    EXPECT_EQ(a.tm, c.tm);
    EXPECT_EQ(a.kr, c.kr);
    EXPECT_EQ(shownRightShare(*c.format, a.apply(DisplaySettings{}), WeightSequence{},
                              2 * WeightSequence::kCycleRecords),
              1.0);
}

INSTANTIATE_TEST_SUITE_P(Table, RecordStructure, testing::ValuesIn(kStructureCases),
                         [](const auto& info) { return std::string(info.param.name); });

WeightSequence sequence(const char* text) {
    WeightSequenceError why;
    return *WeightSequence::parse(text, why);
}

// No error state while the records are heard; the step asks for one and listens on.
TEST(LineAnalyser, ErrorStateStepFindsTheErrorCharacter) {
    struct Case {
        const char* format;
        double errorAfter; // line seconds
        double stepSeconds;
        bool heard;
    };
    const Case cases[] = {
        {"stgs", 20, 30, true},
        {"olexp", 25, 30, true},
        {"reply", 25, 30, true},
        {"stgs", 200, 10, false}, // the error comes after the step's bound
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        ModelListener line({9600, {8, 'N', 1}}, *findScaleFormat(c.format),
                           sequence("ramp:1:20:0.5"));
        line.changeWeightsAfter(c.errorAfter, sequence("error"));
        int asked = 0;
        AnalysisOptions o;
        o.errorSeconds = c.stepSeconds;
        o.errorStep = [&] { ++asked; };
        const LineAnalysis a = analyseLine(line, o);
        ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(a.errorStepHeard, c.heard);
        EXPECT_EQ(a.hk, c.heard ? findScaleFormat(c.format)->displaySettings(1).hk : -1);
        EXPECT_LE(a.secondsListened, o.maxSeconds + c.stepSeconds);
        EXPECT_EQ(shownRightShare(*findScaleFormat(c.format), a.apply(DisplaySettings{}),
                                  sequence("ramp:1:20:0.5"), 60),
                  1.0);
    }
}

TEST(LineAnalyser, ErrorStateStepCanBeSkipped) {
    ModelListener line({9600, {8, 'N', 1}}, *findScaleFormat("stgs"), sequence("ramp:1:20:0.5"));
    AnalysisOptions o;
    o.errorSeconds = 30;
    bool skip = false;
    o.errorStep = [&] { skip = true; };
    o.skipErrorStep = [&] { return skip; };
    const LineAnalysis a = analyseLine(line, o);
    ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
    EXPECT_FALSE(a.errorStepHeard);
    EXPECT_EQ(a.hk, -1);
    EXPECT_LT(a.secondsListened, 10);
}

// A pause and an overload while the records are heard: the analyser listens on until weights
// come, and proposes from them.
TEST(LineAnalyser, ListensOnThroughAnOverload) {
    ModelListener line({9600, {8, 'N', 1}}, *findScaleFormat("stgs"), sequence("ramp:1:20:0.5"));
    line.changeWeightsAfter(0.3, sequence("error"));
    ModelListener* l = &line;
    AnalysisOptions o;
    bool changed = false;
    o.progress = [&](const LineSetting&, double soFar) {
        if (soFar > 6 && !changed) {
            changed = true;
            l->changeWeightsAfter(soFar, sequence("ramp:1:20:0.5"));
        }
    };
    const LineAnalysis a = analyseLine(line, o);
    ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
    EXPECT_GT(a.secondsListened, 6);
    EXPECT_GE(a.readRight, 14u);
    EXPECT_EQ(a.le, 6);
    EXPECT_EQ(a.hk, 'O');
}

TEST(LineAnalyser, TwoStopBitsAreNamedAsOneAndListed) {
    const LineSetting sender{9600, {8, 'N', 2}};
    ModelListener line(sender, *findScaleFormat("stgs"), WeightSequence{});
    const LineAnalysis a = analyseLine(line);
    ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
    EXPECT_TRUE(sameFrame(a.line.frame, {8, 'N', 1}));
    ASSERT_EQ(a.sameAtReceiver.size(), 1u);
    EXPECT_TRUE(sameFrame(a.sameAtReceiver[0], {8, 'N', 2}));
    EXPECT_EQ(a.pr, 3);
    EXPECT_EQ(a.bd, 5);
    EXPECT_EQ(a.tm, '\n');
    EXPECT_EQ(a.kr, '\n');
    EXPECT_EQ(a.le, 6);
    EXPECT_EQ(a.lh, 3);
    EXPECT_EQ(a.tp, 3);
    EXPECT_TRUE(a.nm);
    EXPECT_EQ(a.hk, 'O');
    EXPECT_EQ(a.records.front().back(), '\n');
}

TEST(LineAnalyser, NoErrorStateSeenKeepsTheErrorCharacter) {
    WeightSequenceError why;
    ModelListener line({9600, {7, 'E', 1}}, *findScaleFormat("stx"),
                       *WeightSequence::parse("ramp:0:50:0.5", why));
    static_cast<void>(why);
    const LineAnalysis a = analyseLine(line);
    ASSERT_EQ(a.verdict, AnalysisVerdict::Decided);
    EXPECT_EQ(a.hk, -1);
    DisplaySettings base;
    base.hk = 'x';
    EXPECT_EQ(a.apply(base).hk, 'x');
    EXPECT_EQ(a.tp, 1);
}

struct VerdictCase {
    const char* name;
    ModelListener (*line)();
    AnalysisVerdict verdict;
};

std::ostream& operator<<(std::ostream& o, const VerdictCase& c) {
    return o << c.name;
}

const VerdictCase kVerdictCases[] = {
    {"Silent", [] { return ModelListener::silentLine(); }, AnalysisVerdict::Silent},
    {"Noise", [] { return ModelListener::noiseLine(11); }, AnalysisVerdict::Noise},
    {"OtherNoise", [] { return ModelListener::noiseLine(12); }, AnalysisVerdict::Noise},
    // 2400 baud at first, 19200 after 2 s: the setting found at first no longer reads well.
    {"RateChangesAfterTwoSeconds",
     [] {
         ModelListener m({2400, {8, 'N', 1}}, *findScaleFormat("stgs"), WeightSequence{});
         m.changeSettingAfter(2.0, {19200, {8, 'N', 1}});
         return m;
     },
     AnalysisVerdict::Changing},
    // 300 baud for 5 s, then 9600, while the rates are still being tried.
    {"SlowRateChangesWhileRatesAreTried",
     [] {
         ModelListener m({300, {8, 'N', 1}}, *findScaleFormat("plain"), WeightSequence{});
         m.changeSettingAfter(5.0, {9600, {8, 'N', 1}});
         return m;
     },
     AnalysisVerdict::Changing},
    // 9600 7E1, then the same rate at 8O1 while the records are read.
    {"FrameChangesWhileRecordsAreRead",
     [] {
         ModelListener m({9600, {7, 'E', 1}}, *findScaleFormat("flag"), WeightSequence{});
         m.changeSettingAfter(1.0, {9600, {8, 'O', 1}});
         return m;
     },
     AnalysisVerdict::Changing},
};

class Verdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, ClearAnswerWithNothingProposed) {
    ModelListener line = GetParam().line();
    const LineAnalysis a = analyseLine(line);
    EXPECT_EQ(a.verdict, GetParam().verdict);
    EXPECT_EQ(a.bd, -1);
    EXPECT_EQ(a.pr, -1);
    EXPECT_EQ(a.tm, -1);
    EXPECT_TRUE(a.records.empty());
    EXPECT_EQ(a.apply(DisplaySettings{}), DisplaySettings{});
    EXPECT_LE(a.secondsListened, AnalysisOptions{}.maxSeconds);
    EXPECT_DOUBLE_EQ(a.secondsListened, line.lineSeconds());
}

INSTANTIATE_TEST_SUITE_P(Lines, Verdicts, testing::ValuesIn(kVerdictCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineAnalyser, EndsWithinItsBound) {
    for (double bound : {0.3, 2.0, 7.5}) {
        ModelListener line({300, {7, 'O', 2}}, *findScaleFormat("stx"), WeightSequence{});
        AnalysisOptions o;
        o.maxSeconds = bound;
        const LineAnalysis a = analyseLine(line, o);
        EXPECT_EQ(a.verdict, AnalysisVerdict::OutOfTime) << bound;
        EXPECT_LE(line.lineSeconds(), bound + 1e-9);
        EXPECT_DOUBLE_EQ(a.secondsListened, line.lineSeconds());
    }
}

TEST(LineAnalyser, CancelledBetweenListensReportsTheSettingsTried) {
    // At 300 baud: the first rates tried (9600 first) read nothing well.
    ModelListener line({300, {8, 'N', 1}}, *findScaleFormat("stgs"), WeightSequence{});
    std::vector<LineSetting> tried;
    AnalysisOptions o;
    o.progress = [&](const LineSetting& s, double) { tried.push_back(s); };
    o.cancelled = [&] { return tried.size() == 3; };
    const LineAnalysis a = analyseLine(line, o);
    EXPECT_EQ(a.verdict, AnalysisVerdict::Cancelled);
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(tried[0].baud, 9600u);
    EXPECT_TRUE(sameFrame(tried[0].frame, {8, 'N', 1}));
}

// Bytes that arrive clean at every setting, as a pseudo terminal hands over what is written
// into it: `text` over and over, a thousand bytes a second of listening.
class WrittenBytes : public LineListener {
public:
    explicit WrittenBytes(std::string text) : m_text(std::move(text)) {}
    Heard listen(const LineSetting&, double seconds) override {
        Heard h;
        h.seconds = seconds;
        for (auto n = static_cast<std::size_t>(seconds * 1000); n > 0; --n)
            h.bytes.push_back({static_cast<std::uint8_t>(m_text[m_next++ % m_text.size()])});
        return h;
    }

private:
    std::string m_text;
    std::size_t m_next = 0;
};

// No character ends a record: the bytes are worded as records longer than any indicator sends,
// with how many came in a row.
TEST(LineAnalyser, BytesWithoutATerminatorAreOverlong) {
    std::string printable, digits;
    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) {
        printable += static_cast<char>(0x20 + random() % 0x5F);
        digits += "0123456789 ."[random() % 12];
    }
    const std::pair<const char*, std::string> cases[] = {
        {"100 KB of digits, blanks and points", digits},
        {"random printable bytes", printable},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        WrittenBytes line(text);
        const LineAnalysis a = analyseLine(line);
        EXPECT_EQ(a.verdict, AnalysisVerdict::Overlong);
        EXPECT_GT(a.unendedBytes, 256u);
        EXPECT_EQ(a.apply(DisplaySettings{}), DisplaySettings{});
    }
}

class FailingListener : public LineListener {
public:
    Heard listen(const LineSetting&, double) override {
        Heard h;
        h.failure = CommError::FromErrno(EIO, "read", "/dev/ttyUSB0");
        return h;
    }
};

TEST(LineAnalyser, ListenerFailureIsPassedOn) {
    FailingListener line;
    const LineAnalysis a = analyseLine(line);
    EXPECT_EQ(a.verdict, AnalysisVerdict::ListenFailed);
    EXPECT_EQ(a.failure.kind, CommErrorKind::Io);
    EXPECT_EQ(a.failure.path, "/dev/ttyUSB0");
    EXPECT_EQ(a.bd, -1);
}

} // namespace
