/*
 * Listens on a scale's serial port, lets analyseLine work out which display settings fit what it
 * hears, and prints the outcome as text or as one JSON object. cmdAnalyse opens the listener,
 * publishes it to the signal handler, runs the analysis with callbacks for progress and
 * cancelling, and closes the port before it prints. The helpers above it only read the finished
 * LineAnalysis. A decided verdict leads to the proposed fields and the records; any other verdict
 * leads to a reason and kExitFailure.
 */
#include "cli/ScaleCommands.h"
#include "cli/SerialCommands.h"

#include "cli/JsonOutput.h"
#include "cli/SettingsWords.h"
#include "scaleline/LineAnalyser.h"
#include "scaleport/PortListener.h"
#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>

namespace lx40::cli {

namespace {

// The listener a SIGINT or SIGTERM cancels (an atomic store: safe in a signal handler), so that
// the listen under way ends at once and the port is closed as usual.
std::atomic<PortListener*> g_listening{nullptr};
// A lock inside the atomic could deadlock if the signal interrupted its holder, so the build stops
// on a platform where the pointer is not lock-free.
static_assert(std::atomic<PortListener*>::is_always_lock_free);

// The pointer is null once the analysis has ended, and a signal then does nothing. Only work that
// is allowed in a signal handler may be added here.
extern "C" void cancelOnSignal(int) {
    if (PortListener* l = g_listening.load())
        l->cancel();
}

// The records the text output shows; --json gives them all.
constexpr std::size_t kRecordsShown = 12;

std::string verdictName(AnalysisVerdict v) {
    switch (v) {
    case AnalysisVerdict::Decided:
        return "decided";
    case AnalysisVerdict::Silent:
        return "silent";
    case AnalysisVerdict::Noise:
        return "noise";
    case AnalysisVerdict::Changing:
        return "changing";
    case AnalysisVerdict::ListenFailed:
        return "listen-failed";
    case AnalysisVerdict::Cancelled:
        return "cancelled";
    case AnalysisVerdict::OutOfTime:
        return "out-of-time";
    case AnalysisVerdict::DoesNotFit:
        return "does-not-fit";
    case AnalysisVerdict::Overlong:
        return "overlong";
    }
    return "unknown";
}

// Why no settings show the weight of the records heard.
std::string noFitText(const LineAnalysis& a) {
    // None and NotRead leave the switch and share the closing sentence with the counts: with
    // readRight 3 and weightRecords 40 it ends in "(3 of 40)". The other reasons have a sentence
    // of their own.
    switch (a.noFit) {
    case NoFitReason::None:
        break;
    case NoFitReason::NoRecords:
        return "no character the display can end a record with splits the line into records";
    case NoFitReason::NoDigits:
        return "the records hold no digits: the scale does not send its weight as text";
    case NoFitReason::ReversedDigits:
        return "the weight's digits come in reverse order (its padding zeros stand at its end), "
               "and the display cannot turn them round";
    case NoFitReason::TooWide:
        return "the weight has more digits than the display's places";
    case NoFitReason::NotRead:
        break;
    }
    return "no settings make the display show the weight of most of them (" +
           std::to_string(a.readRight) + " of " + std::to_string(a.weightRecords) + ")";
}

// The result may hold the port name and a system error as they came: cmdAnalyse escapes it for the
// terminal, while json stores it as it is.
std::string reasonOf(const LineAnalysis& a, const std::string& port) {
    switch (a.verdict) {
    case AnalysisVerdict::Decided:
        return {};
    case AnalysisVerdict::Silent:
        return "nothing arrived at any baud rate: the line is silent (is the scale sending, and "
               "is the cable on its output?)";
    case AnalysisVerdict::Noise:
        return "bytes arrived, but no baud rate and frame gave repeating records: noise, or a "
               "line that is not a scale's";
    case AnalysisVerdict::Changing:
        return "the line changed while it was listened to (one setting read records for a "
               "while, then another): listen again once the scale sends steadily";
    case AnalysisVerdict::ListenFailed:
        return "cannot listen on " + port + ": " + a.failure.Describe();
    case AnalysisVerdict::Cancelled:
        return "cancelled before a proposal";
    case AnalysisVerdict::OutOfTime:
        return "the time ran out before one setting stood out: listen longer (--seconds)";
    case AnalysisVerdict::Overlong:
        return "the records are longer than any indicator sends (" +
               std::to_string(a.unendedBytes) +
               " bytes without a terminator): is this the scale's output, sending continuously?";
    case AnalysisVerdict::DoesNotFit:
        return "does not fit: records were heard at " + describeLine(a.line) + " (" +
               std::to_string(a.records.size()) + " records), but " + noFitText(a);
    }
    return {};
}

// A record for a person: code page 1250 as UTF-8, control characters escaped.
std::string recordText(const std::string& record) {
    return terminalSafe(cp1250ToUtf8(record));
}

std::string number(double v, const char* format) {
    char buf[32];
    // snprintf cuts off what does not fit in the 32 bytes and still ends the text with a zero, so
    // a long number is shortened and never overruns the buffer.
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// (key, value as `lx40 set` takes it, the item's text) of each proposed field; hk only when an
// error state was seen.
struct ProposedField {
    std::string_view key;
    std::optional<int> value;
    std::string text;
};
std::vector<ProposedField> proposedFields(const LineAnalysis& a) {
    // The proposal is laid over default settings, so describeSettings can word it like any
    // complete set of settings.
    const DisplaySettings s = a.apply(DisplaySettings{});
    const auto texts = describeSettings(s); // in packet order, as packetFields()
    std::vector<ProposedField> out;
    for (const std::string_view key : proposedFieldKeys()) {
        // One position serves both packetFields() and texts, which holds only while
        // describeSettings gives exactly one pair per packet field in the same order.
        const std::size_t at = packetFieldPosition(key);
        const PacketField& field = packetFields()[at];
        ProposedField p{key, std::nullopt, texts[at].second};
        // A field without a proposal stays in the list with no value, which the text output shows
        // as "-" and JSON as null.
        if (!a.proposes(key)) {
            p.text = "no error state heard";
        } else if (field.form == FieldForm::Flag) {
            p.value = (s.*field.flag) ? 1 : 0;
        } else {
            // All forms but Flag are read through field.index, so proposedFieldKeys() must not
            // name a text field.
            p.value = s.*field.index;
        }
        out.push_back(std::move(p));
    }
    return out;
}

// A number rounded to `places` decimals, as the text shows it.
double rounded(double v, int places) {
    // Any places other than 1 means two decimals: 0.876 with 2 gives 0.88, and 12.34 with 1 gives
    // 12.3.
    const double scale = places == 1 ? 10.0 : 100.0;
    return std::round(v * scale) / scale;
}

Json recordsJson(const LineAnalysis& a) {
    Json records = Json::array();
    // Records are held in code page 1250 while JSON text has to be UTF-8, so each one is converted
    // first. All of them are given, without the limit of the text output.
    for (const std::string& r : a.records)
        records.push_back(cp1250ToUtf8(r));
    return records;
}

std::string json(const LineAnalysis& a, const std::string& port, const std::string& device) {
    Json o = {{"verdict", verdictName(a.verdict)}, {"port", port}, {"device", device}};
    if (a.verdict == AnalysisVerdict::Decided) {
        // The packet keys become members of the top-level object, beside "verdict" and "port", so
        // a new member must not share a name with a packet key.
        for (const ProposedField& f : proposedFields(a))
            o[std::string(f.key)] = f.value ? Json(*f.value) : Json(nullptr);
        o["line"] = describeLine(a.line);
        o["confidence"] = rounded(a.confidence, 2);
        o["weightRecords"] = a.weightRecords;
        o["readRight"] = a.readRight;
        o["errorRecords"] = a.errorRecords;
        Json same = Json::array();
        for (const LineFrame& f : a.sameAtReceiver)
            same.push_back(frameName(f));
        o["sameAtReceiver"] = same;
        o["records"] = recordsJson(a);
    } else {
        o["reason"] = reasonOf(a, port);
        // Among the verdicts without a proposal, this one did find a line setting and records, so
        // they are given as evidence beside the reason.
        if (a.verdict == AnalysisVerdict::DoesNotFit) {
            o["line"] = describeLine(a.line);
            o["records"] = recordsJson(a);
        }
    }
    o["secondsListened"] = rounded(a.secondsListened, 1);
    return jsonLine(o);
}

std::string recordsText(const LineAnalysis& a);

std::string text(const LineAnalysis& a) {
    std::ostringstream o;
    o << "Proposed settings (" << describeLine(a.line) << ", how sure: "
      << static_cast<int>(a.confidence * 100 + 0.5) << " %: the display shows " << a.readRight
      << " of " << a.weightRecords << " weight records heard; listened "
      << number(a.secondsListened, "%.1f") << " s):\n";
    for (const ProposedField& f : proposedFields(a)) {
        o << "  " << f.key << "=" << (f.value ? std::to_string(*f.value) : "-") << "  ("
          << terminalSafe(f.text) << ")\n";
    }
    if (!a.sameAtReceiver.empty()) {
        o << "Frames this receiver cannot tell apart from " << frameName(a.line.frame) << ":";
        for (const LineFrame& f : a.sameAtReceiver)
            o << " " << frameName(f);
        o << "; set " << frameName(a.line.frame) << " (pr=" << a.pr << ")\n";
    }
    return o.str() + recordsText(a);
}

// The records heard, a dozen of them.
std::string recordsText(const LineAnalysis& a) {
    std::ostringstream o;
    o << "Records read:\n";
    // With 30 records, 12 are printed and the last line says "... and 18 more"; with 12 or fewer
    // that line is left out.
    const std::size_t shown = std::min(a.records.size(), kRecordsShown);
    for (std::size_t i = 0; i < shown; ++i)
        o << "  " << recordText(a.records[i]) << "\n";
    if (a.records.size() > shown)
        o << "  ... and " << a.records.size() - shown << " more (--json lists them all)\n";
    return o.str();
}

} // namespace

int cmdAnalyse(const std::vector<std::string>& args, CommandIo io) {
    std::optional<std::string> port, allowConsole;
    int seconds = static_cast<int>(AnalysisOptions{}.maxSeconds);
    // Stays 0 unless --wait-error is given, as the option itself accepts nothing below 1.
    int errorSeconds = 0;
    bool asJson = false;
    CommandLine line("analyse");
    portOptions(line, port, allowConsole);
    line.number("--seconds", seconds, 1, 3600, "--seconds needs a number of seconds, 1 to 3600");
    line.number("--wait-error", errorSeconds, 1, 3600,
                "--wait-error needs a number of seconds, 1 to 3600");
    line.flag("--json", asJson);
    if (const auto status = line.parse(args, io))
        return *status;
    if (!port)
        return usageError(io, "analyse", "give the port to listen on: --port P");

    PortListener listener(*port, allowConsole.value_or(""));
    if (CommError e = listener.open(); !e.ok())
        return failure(io, "cannot open " + *port + ": " + e.Describe());

    // The listener is published before the handlers are installed, so the first signal they catch
    // already finds something to cancel.
    g_listening.store(&listener);
    std::signal(SIGINT, cancelOnSignal);
    std::signal(SIGTERM, cancelOnSignal);
    AnalysisOptions options;
    options.maxSeconds = seconds;
    options.errorSeconds = errorSeconds;
    options.cancelled = [&listener] { return listener.cancelled(); };
    // Ctrl-C in the error-state step skips it: the proposal stands.
    options.errorStep = [&io, errorSeconds] {
        io.err << "Now overload the scale or put it in error (may be skipped: Ctrl-C); listening "
               << "up to " << number(errorSeconds, "%.0f") << " s\n";
    };
    // Progress goes to err, and with --json it is not set at all. The step that asks for an error
    // state still writes its prompt to err in both modes.
    if (!asJson) {
        options.progress = [&io](const LineSetting& trying, double soFar) {
            io.err << "listening at " << describeLine(trying) << " (" << number(soFar, "%.1f")
                   << " s)\n";
        };
    }
    const LineAnalysis a = analyseLine(listener, options);
    // The handlers stay installed after this point, so the pointer must be cleared before the
    // listener is closed and destroyed.
    g_listening.store(nullptr);
    const std::string device = listener.devicePath();
    listener.close();

    // JSON is printed for every verdict, with the reason inside it, so a script gets an object
    // even when the exit status is kExitFailure.
    if (asJson)
        io.out << json(a, *port, device);
    else if (a.verdict == AnalysisVerdict::Decided)
        io.out << text(a);
    if (a.verdict != AnalysisVerdict::Decided) {
        if (!asJson) {
            io.out << "No proposal: " << terminalSafe(reasonOf(a, *port)) << "\n";
            if (a.verdict == AnalysisVerdict::DoesNotFit)
                io.out << recordsText(a);
        }
        return kExitFailure;
    }
    return kExitOk;
}

} // namespace lx40::cli
