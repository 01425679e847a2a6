/*
 * Opens a port through a replaceable backend and collects the characters heard at one line setting
 * until time runs out, the listen is cancelled, the limit is reached, the caller has enough or a
 * read fails. listenUntil() calls open() itself and leaves the port claimed, so later listens
 * reuse it until close(). Failures come back in the result beside whatever was already heard.
 */
#include "scaleport/PortListener.h"

#include "scaleport/TtyMarks.h"
#include "seriallink/PortNames.h"
#include "seriallink/SystemConsole.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>

namespace lx40 {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kReadPause = std::chrono::milliseconds(5);
constexpr std::size_t kReadChunk = 4096;

LineSettings toLineSettings(const LineSetting& s) {
    LineSettings l;
    l.baud = s.baud;
    l.dataBits = static_cast<std::uint8_t>(s.frame.dataBits);
    l.parity = parityFromLetter(s.frame.parity);
    l.stopBits = s.frame.stopBits == 2 ? sbTWO : sbONE;
    l.markErrors = true;
    return l;
}

Clock::duration toDuration(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0));
}

} // namespace

PortListener::PortListener(std::string port, std::string allowConsole, CommBackendFactory backend)
    : m_port(std::move(port)), m_allowConsole(std::move(allowConsole)),
      m_factory(std::move(backend)) {}

PortListener::~PortListener() {
    close();
}

CommError PortListener::open() {
    if (m_backend)
        return {};
    const ResolvedPort resolved = ResolvePort(m_port, PortAliases::FromEnvironment());
    // Set before the checks below, so devicePath() holds the resolved path even when a later step
    // fails.
    m_devicePath = resolved.path;
    if (!resolved.error.ok())
        return resolved.error;
    if (CommError console = CheckConsoleClaim(resolved.path, m_allowConsole); !console.ok())
        return console;
    std::unique_ptr<CommBackend> backend = m_factory ? m_factory() : nullptr;
    if (!backend)
        return CommError::FromErrno(ENODEV, "open", resolved.path);
    if (CommError e = backend->Open(resolved.path); !e.ok())
        return e;
    m_pseudoTerminal = isPseudoTerminalDevice(resolved.path);
    // Kept only after Open succeeded: isOpen() and the early return above take a set m_backend to
    // mean an open port.
    m_backend = std::move(backend);
    return {};
}

void PortListener::close() {
    if (!m_backend)
        return;
    m_backend->Close(); // nothing was written: nothing to drain
    m_backend.reset();
}

LineListener::Heard PortListener::listen(const LineSetting& setting, double seconds) {
    return listenUntil(setting, seconds, {});
}

LineListener::Heard PortListener::listenUntil(const LineSetting& setting, double seconds,
                                              const Enough& enough) {
    Heard heard;
    if (CommError e = open(); !e.ok()) {
        heard.failure = e;
        return heard;
    }
    if (CommError e = m_backend->SetLine(toLineSettings(setting)); !e.ok()) {
        heard.failure = e;
        return heard;
    }
    // What arrived at the old setting, and during the change, is not this setting's.
    std::this_thread::sleep_for(toDuration(kSettleSeconds));
    if (CommError e = m_backend->PurgeInput(); !e.ok()) {
        heard.failure = e;
        return heard;
    }
    // Made afresh for each listen, so no decoding state carries over from the last setting, and
    // after open(), which sets m_pseudoTerminal.
    MarkDecoder decoder(backendMarksLineErrors(), setting.frame.parity != 'N', m_pseudoTerminal);
    // Taken after settling and purging, so neither counts towards the asked time.
    const auto start = Clock::now();
    const auto end = start + toDuration(seconds);
    std::string chunk;
    for (;;) {
        // Never more than the listen may keep: a mark is at least as long as its character.
        const std::size_t room = kMaxBytesKept - heard.bytes.size();
        // room is never 0 here, since the loop ends once the limit is reached; with 32000
        // characters kept, at most 768 bytes are read.
        if (CommError e = m_backend->Read(chunk, std::min(kReadChunk, room)); !e.ok()) {
            heard.failure = e;
            break;
        }
        // Decoded before the stop tests, so the last read counts, and a listen of 0 seconds or one
        // already cancelled still reads once.
        decoder.feed(chunk, heard.bytes);
        // After every read, so that a line that never pauses ends the listen too.
        if (cancelled() || Clock::now() >= end || heard.bytes.size() >= kMaxBytesKept)
            break;
        if (enough &&
            enough(heard.bytes, std::chrono::duration<double>(Clock::now() - start).count()))
            break;
        if (chunk.empty())
            std::this_thread::sleep_for(kReadPause);
    }
    // The measured time, not the asked one: an early stop or a failed read makes it shorter.
    heard.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return heard;
}

} // namespace lx40
