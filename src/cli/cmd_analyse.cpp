#include "cli/ScaleCommands.h"
#include "cli/SerialCommands.h"

#include "display/PacketText.h"
#include "scaleline/LineAnalyser.h"
#include "scaleport/PortListener.h"
#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>

namespace lx40::cli {

namespace {

// The listener a SIGINT or SIGTERM cancels (an atomic store: safe in a signal handler), so that
// the listen under way ends at once and the port is closed as usual.
std::atomic<PortListener*> g_listening{nullptr};
static_assert(std::atomic<PortListener*>::is_always_lock_free);

extern "C" void cancelOnSignal(int) {
    if (PortListener* l = g_listening.load())
        l->cancel();
}

// The records the text output shows; --json gives them all.
constexpr std::size_t kRecordsShown = 12;

std::string frameName(const LineFrame& f) {
    return std::string{static_cast<char>('0' + f.dataBits), f.parity,
                       static_cast<char>('0' + f.stopBits)};
}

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
        return "cannot listen on " + port + ": " + a.failure;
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
    const DisplaySettings s = a.apply(DisplaySettings{});
    const auto texts = describeSettings(s); // in packet order, as packetFields()
    std::vector<ProposedField> out;
    for (const std::string_view key : proposedFieldKeys()) {
        const std::size_t at = packetFieldPosition(key);
        const PacketField& field = packetFields()[at];
        ProposedField p{key, std::nullopt, texts[at].second};
        if (!a.proposes(key)) {
            p.text = "no error state heard";
        } else if (field.form == FieldForm::Flag) {
            p.value = (s.*field.flag) ? 1 : 0;
        } else {
            p.value = s.*field.index;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::string json(const LineAnalysis& a, const std::string& port, const std::string& device) {
    std::ostringstream o;
    o << "{\"verdict\": " << jsonString(verdictName(a.verdict));
    o << ", \"port\": " << jsonString(port) << ", \"device\": " << jsonString(device);
    if (a.verdict == AnalysisVerdict::Decided) {
        for (const ProposedField& f : proposedFields(a))
            o << ", \"" << f.key << "\": " << (f.value ? std::to_string(*f.value) : "null");
        o << ", \"line\": " << jsonString(describeLine(a.line));
        o << ", \"confidence\": " << number(a.confidence, "%.2f");
        o << ", \"weightRecords\": " << a.weightRecords << ", \"readRight\": " << a.readRight
          << ", \"errorRecords\": " << a.errorRecords;
        o << ", \"sameAtReceiver\": [";
        for (std::size_t i = 0; i < a.sameAtReceiver.size(); ++i)
            o << (i ? ", " : "") << jsonString(frameName(a.sameAtReceiver[i]));
        o << "], \"records\": [";
        for (std::size_t i = 0; i < a.records.size(); ++i)
            o << (i ? ", " : "") << jsonString(cp1250ToUtf8(a.records[i]));
        o << "]";
    } else {
        o << ", \"reason\": " << jsonString(reasonOf(a, port));
        if (a.verdict == AnalysisVerdict::DoesNotFit) {
            o << ", \"line\": " << jsonString(describeLine(a.line)) << ", \"records\": [";
            for (std::size_t i = 0; i < a.records.size(); ++i)
                o << (i ? ", " : "") << jsonString(cp1250ToUtf8(a.records[i]));
            o << "]";
        }
    }
    o << ", \"secondsListened\": " << number(a.secondsListened, "%.1f") << "}\n";
    return o.str();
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
    const std::size_t shown = std::min(a.records.size(), kRecordsShown);
    for (std::size_t i = 0; i < shown; ++i)
        o << "  " << recordText(a.records[i]) << "\n";
    if (a.records.size() > shown)
        o << "  ... and " << a.records.size() - shown << " more (--json lists them all)\n";
    return o.str();
}

} // namespace

int cmdAnalyse(const std::vector<std::string>& args, CommandIo io) {
    std::optional<std::string> port;
    std::string allowConsole;
    double seconds = AnalysisOptions{}.maxSeconds;
    double errorSeconds = 0;
    bool asJson = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--port P" or "--port=P", as the other serial commands take it.
        const auto [o, inlineValue] = splitOption(args[i]);
        const bool takesValue =
            o == "--port" || o == "--seconds" || o == "--allow-console" || o == "--wait-error";
        const bool hasValue = inlineValue || i + 1 < args.size();
        const auto value = [&, inlineValue = inlineValue] {
            return inlineValue ? *inlineValue : args[++i];
        };
        if (inlineValue && !takesValue) {
            return usageError(io, "analyse", "unexpected argument \"" + args[i] + "\"");
        } else if (o == "--port" && hasValue) {
            port = value();
        } else if (o == "--allow-console" && hasValue) {
            allowConsole = value();
        } else if (o == "--seconds" && hasValue) {
            const auto n = plainNumberArgument(value());
            if (!n || *n < 1 || *n > 3600)
                return usageError(io, "analyse", "--seconds needs a number of seconds, 1 to 3600");
            seconds = *n;
        } else if (o == "--wait-error" && hasValue) {
            const auto n = plainNumberArgument(value());
            if (!n || *n < 1 || *n > 3600)
                return usageError(io, "analyse",
                                  "--wait-error needs a number of seconds, 1 to 3600");
            errorSeconds = *n;
        } else if (o == "--json") {
            asJson = true;
        } else if (takesValue) {
            return usageError(io, "analyse", o + " needs a value");
        } else {
            return usageError(io, "analyse", "unexpected argument \"" + o + "\"");
        }
    }
    if (!port)
        return usageError(io, "analyse", "give the port to listen on: --port P");

    PortListener listener(*port, allowConsole);
    if (CommError e = listener.open(); !e.ok())
        return failure(io, "cannot open " + *port + ": " + e.Describe());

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
    if (!asJson) {
        options.progress = [&io](const LineSetting& trying, double soFar) {
            io.err << "listening at " << describeLine(trying) << " (" << number(soFar, "%.1f")
                   << " s)\n";
        };
    }
    const LineAnalysis a = analyseLine(listener, options);
    g_listening.store(nullptr);
    const std::string device = listener.devicePath();
    listener.close();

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
