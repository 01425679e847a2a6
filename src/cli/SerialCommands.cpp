/*
 * Carries out the terminal side of sending to the display: it supplies the hooks an upload
 * sequence calls while it runs, then turns the finished sequence's result into messages and an
 * exit status. A port that does not open and a refused packet are reported on err by the hooks;
 * finishSend deals with the errors recorded in the result. The hooks and reportSent pass port
 * names and reasons through terminalSafe before printing them.
 */
#include "cli/SerialCommands.h"

#include "cli/SettingsInput.h"
#include "seriallink/TComPort.h"
#include "settings/TerminalText.h"

#include <chrono>
#include <thread>

namespace lx40::cli {

TerminalHooks::TerminalHooks(TComPort& port, std::ostream& err, bool dtrPulse)
    : m_port(port), m_err(err), m_dtrPulse(dtrPulse) {}

void TerminalHooks::ProcessMessages() {
    m_port.HandOverQueue().Drain();
}

void TerminalHooks::Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void TerminalHooks::ShowOpenFailure(const CommError& reason) {
    m_err << "lx40: the port did not open, nothing was sent: " << terminalSafe(reason.Describe())
          << "\n";
}

void TerminalHooks::ShowRefusal(const PacketResult& refusal) {
    m_err << "lx40: " << terminalSafe(packetRefusalReason(refusal))
          << "; the display takes no such packet, nothing was sent\n";
}

void portOptions(CommandLine& line, std::optional<std::string>& port,
                 std::optional<std::string>& allowConsole) {
    line.text("--port", port, "--port needs a port (COMn or a device path)");
    line.text("--allow-console", allowConsole,
              "--allow-console needs the device path of the console port");
}

void reportSent(CommandIo io, const TComPort& port, std::size_t bytes) {
    io.out << "sent " << bytes << " bytes to " << terminalSafe(port.Port);
    // The device path is added only when it differs from Port, so a port named by its own path is
    // not printed twice.
    if (port.DevicePath() != port.Port)
        io.out << " (" << terminalSafe(port.DevicePath()) << ")";
    io.out << " at " << port.Baud << " baud\n";
}

int finishSend(CommandIo io, const SendResult& result, const TComPort& port, std::size_t bytes) {
    if (!result.opened)
        return kExitFailure; // the notice is already on err
    if (!result.writeError.ok())
        return failure(io, "write failed: " + result.writeError.Describe());
    // Every write taken, but the bytes may never have left the line: it hung up after the last
    // write, or what was left was discarded at the close.
    if (!result.closeError.ok())
        return failure(io, "not sent: " + result.closeError.Describe());
    reportSent(io, port, bytes);
    // Checked after reportSent because the bytes have gone out by now: a failed pulse gives both
    // the "sent" line and kExitFailure.
    if (!result.dtrError.ok())
        return failure(io, "DTR could not be moved, so no restart pulse reached the display: " +
                               result.dtrError.Describe());
    return kExitOk;
}

} // namespace lx40::cli
