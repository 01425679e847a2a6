/*
 * Plays a scale that sends weight records until SIGINT or SIGTERM, on a new pseudo terminal or on
 * a real port. cmdScale parses the options, builds a VirtualScale from line setting, format and
 * weights, and passes it to one of two loops. The pseudo terminal loop leaves pacing to
 * serveListener, which is told the elapsed time; the port loop writes whole records and waits out
 * each one's line time itself. Both poll the same stop flag, which must be cleared before they
 * start, and end by printing their totals.
 */
#include "cli/ScaleCommands.h"
#include "cli/SerialCommands.h"

#include "scaleline/ScaleFormats.h"
#include "scaleline/UartLine.h"
#include "scaleport/ScaleTerminal.h"
#include "scaleport/VirtualScale.h"
#include "seriallink/TComPort.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"
#include "virtualport/PseudoTerminal.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <optional>
#include <thread>

namespace lx40::cli {

namespace {

// Atomic because a signal handler writes it while the sending loops read it. The handler does
// nothing else, as very little is allowed inside one.
std::atomic<bool> g_stop{false};

extern "C" void stopOnSignal(int) {
    g_stop.store(true);
}

// SIGINT and SIGTERM end the scale's loop, which then closes its port as usual.
void stopOnSignals() {
    // Cleared before the handlers are installed; the other way round, a signal arriving in between
    // would be wiped out and the loop would run on.
    g_stop.store(false);
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
}

using Clock = std::chrono::steady_clock;
// How often the pseudo terminal's far end is looked at and written to.
constexpr auto kTick = std::chrono::milliseconds(4);

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct ScaleArgs {
    bool pty = false;
    std::optional<std::string> port;
    std::string allowConsole;
    LineSetting line;
    // Not owned. Stays null when no format is built in, which parseScaleArgs lets through only for
    // --formats.
    const ScaleFormat* format = nullptr;
    std::string weight = "cycle";
    bool listFormats = false;
};

// "8N1" as one of the display's frames.
std::optional<LineFrame> parseFrame(std::string_view text) {
    // The position in frameFormats() is the index given to frameFormat(), so both must keep the
    // same order.
    const auto& names = frameFormats();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == text)
            return frameFormat(static_cast<int>(i));
    return std::nullopt;
}

// The command line, or kExitUsage after saying why.
std::optional<int> parseScaleArgs(const std::vector<std::string>& args, CommandIo io,
                                  ScaleArgs& a) {
    std::optional<std::string> allowConsole, frame, format, weight;
    // line.number takes an int, so the default baud goes through this copy and back. The range
    // starts at 50, so the cast back to unsigned never meets a negative value.
    int baud = static_cast<int>(a.line.baud);
    CommandLine line("scale");
    line.flag("--pty", a.pty);
    line.flag("--formats", a.listFormats);
    portOptions(line, a.port, allowConsole);
    line.number("--baud", baud, 50, 4000000, "--baud needs a baud rate from 50 to 4000000");
    line.text("--frame", frame, "--frame needs a frame such as 8N1, 7E1 or 8N2",
              [](const std::string& v) { return parseFrame(v).has_value(); });
    line.text("--format", format, "--format needs a format name (lx40 scale --formats lists them)");
    line.text("--weight", weight,
              "--weight needs weights: steady:1.234, ramp:0:5:0.25, zero, error or cycle");
    if (const auto status = line.parse(args, io))
        return status;
    a.line.baud = static_cast<std::uint32_t>(baud);
    // Dereferenced without a check because the predicate given with --frame has already run
    // parseFrame on this text.
    if (frame)
        a.line.frame = *parseFrame(*frame);
    a.format = scaleFormats().empty() ? nullptr : &scaleFormats().front();
    if (format) {
        a.format = findScaleFormat(*format);
        if (!a.format)
            return usageError(io, "scale",
                              "unknown format \"" + *format + "\" (lx40 scale --formats lists them)");
    }
    a.weight = weight.value_or(a.weight);
    a.allowConsole = allowConsole.value_or("");
    // Returns before the port checks, so that --formats works without --pty or --port.
    if (a.listFormats)
        return std::nullopt;
    // Equal means both or neither were given: true with a port, or false without one.
    if (a.pty == a.port.has_value())
        return usageError(io, "scale", "give either --pty or --port P");
    if (allowConsole && !a.port)
        return usageError(io, "scale", "--allow-console goes with --port");
    if (!a.format)
        return usageError(io, "scale", "no record format is built in");
    return std::nullopt;
}

// The result completes the message "--weight W: ..." that cmdScale prints.
std::string weightsReason(WeightSequenceError why) {
    switch (why) {
    case WeightSequenceError::None:
        break;
    case WeightSequenceError::UnknownKind:
        return "not steady:W, ramp:FROM:TO:STEP, zero, error or cycle";
    case WeightSequenceError::WrongCount:
        return "too few or too many numbers (steady:W, ramp:FROM:TO:STEP)";
    case WeightSequenceError::NotANumber:
        return "a weight is not a number such as 1.234";
    case WeightSequenceError::TooManyDecimals:
        return "more than 4 digits behind the decimal point";
    case WeightSequenceError::TooHeavy:
        return "a weight too large for the formats' weight field";
    case WeightSequenceError::ZeroStep:
        return "a ramp's step must be above 0";
    }
    return "not weights the scale knows";
}

void printEnd(CommandIo io, std::uint64_t records, std::uint64_t heard) {
    io.out << "Sent " << records << " records; " << heard
           << " bytes arrived from the listener\n";
    io.out.flush();
}

// The scale on a pseudo terminal: every few milliseconds the listener's settings are read, the
// records that have left the line by then are received at those settings by the line model, and
// what the listener's tty would hand it is written.
int runOnPty(CommandIo io, VirtualScale& scale) {
    PseudoTerminal pty;
    if (!pty.Open()) {
        const CommError& e = pty.LastError();
        // Windows has none: the scale sends on a port there.
        return failure(io, "cannot create a pseudo terminal: " +
                               (e.code == ENOSYS ? e.text + " (send on a port instead: --port COMn)"
                                                 : e.Describe()));
    }
    io.out << "Port: " << terminalSafe(pty.SlavePath()) << "\n"
           << "Sending at " << describeLine(scale.sender()) << "\n";
    // Flushed because the loop below runs until a signal; a program reading this output through a
    // pipe needs the port name now.
    io.out.flush();
    ListenerLine line; // what the terminal starts with until the listener sets its own
    std::uint64_t heard = 0;
    const Clock::time_point start = Clock::now();
    while (!g_stop.load()) {
        std::this_thread::sleep_for(kTick);
        // Time is counted from start on the steady clock, so setting the system time does not
        // disturb it. The same line object goes into every call, and each result adds to the bytes
        // heard.
        heard += serveListener(pty, scale, secondsSince(start), line);
    }
    printEnd(io, scale.recordsSent(), heard);
    return kExitOk;
}

// The scale on a real port: the port's own UART sends at the scale's setting; the records are
// paced at their time on the line.
int runOnPort(CommandIo io, VirtualScale& scale, const ScaleArgs& a) {
    TComPort port;
    port.Port = *a.port;
    port.AllowConsole = a.allowConsole;
    port.Baud = a.line.baud;
    port.DataBits = static_cast<std::uint8_t>(a.line.frame.dataBits);
    port.Parity = parityFromLetter(a.line.frame.parity);
    // Only 2 selects two stop bits; any other count becomes one.
    port.StopBits = a.line.frame.stopBits == 2 ? sbTWO : sbONE;
    port.ReceiveMode = rmRAW;
    std::uint64_t heard = 0;
    // Received bytes are counted for the closing line and otherwise ignored.
    port.ReceiveCallBack = [&heard](const std::string& data) { heard += data.size(); };
    port.Open();
    // Open() gives no result here; Connected() tells whether it worked.
    if (!port.Connected())
        return failure(io, "cannot open " + *a.port + ": " + port.LastError().Describe());
    io.out << "Port: " << terminalSafe(port.DevicePath()) << "\n"
           << "Sending at " << describeLine(scale.sender()) << "\n";
    io.out.flush();
    Clock::time_point due = Clock::now();
    int status = kExitOk;
    while (!g_stop.load()) {
        const std::string record = scale.nextRecord();
        if (!port.SendString(record)) {
            // Leaves the loop instead of returning, so that the port is still closed and the
            // totals printed before the failure status is returned.
            status = failure(io, "write failed: " + port.LastIoError().Describe());
            break;
        }
        // Advanced from the previous due time, not from now, so that oversleeping does not add up.
        // With records of 10 ms, a wait that ends at 13 ms still leaves the next one due at 20 ms,
        // not 23.
        due += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(scale.lineSeconds(record)));
        // Waits in ticks rather than one long sleep, so that the queue is drained meanwhile and a
        // stop signal is noticed in the middle of a slow record.
        while (!g_stop.load() && Clock::now() < due) {
            port.HandOverQueue().Drain();
            std::this_thread::sleep_for(kTick);
        }
    }
    port.Close();
    // Drained once more after closing, before heard is printed, so that data still queued is not
    // left behind.
    port.HandOverQueue().Drain();
    printEnd(io, scale.recordsSent(), heard);
    return status;
}

} // namespace

int cmdScale(const std::vector<std::string>& args, CommandIo io) {
    ScaleArgs a;
    if (const auto status = parseScaleArgs(args, io, a))
        return *status;
    if (a.listFormats) {
        for (const ScaleFormat& f : scaleFormats())
            io.out << f.name << "\n";
        return kExitOk;
    }
    WeightSequenceError why = WeightSequenceError::None;
    std::optional<WeightSequence> weights = WeightSequence::parse(a.weight, why);
    if (!weights)
        return usageError(io, "scale", "--weight " + a.weight + ": " + weightsReason(why));
    // a.format is not null here: parseScaleArgs refuses a missing format except with --formats,
    // which has returned above.
    VirtualScale scale(a.line, *a.format, std::move(*weights));
    stopOnSignals();
    return a.pty ? runOnPty(io, scale) : runOnPort(io, scale, a);
}

} // namespace lx40::cli
