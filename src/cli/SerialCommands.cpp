#include "cli/SerialCommands.h"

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

void TerminalHooks::ShowNotice(std::string_view text, const CommError& reason) {
    m_err << terminalSafe(text) << "\n";
    if (!reason.ok())
        m_err << "lx40: " << terminalSafe(reason.Describe()) << "\n";
}

bool SerialArgs::Has(std::string_view flag) const {
    for (const std::string& f : flags)
        if (f == flag)
            return true;
    return false;
}

SerialArgs parseSerialArgs(const std::vector<std::string>& args,
                           const std::vector<std::string_view>& knownFlags) {
    SerialArgs r;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--port") {
            if (i + 1 >= args.size()) {
                r.error = "--port needs a port (COMn or a device path)";
                return r;
            }
            r.port = args[++i];
        } else if (a.rfind("--port=", 0) == 0) {
            r.port = a.substr(7);
        } else if (a == "--allow-console") {
            if (i + 1 >= args.size()) {
                r.error = "--allow-console needs the device path of the console port";
                return r;
            }
            r.allowConsole = args[++i];
        } else if (a.rfind("--allow-console=", 0) == 0) {
            r.allowConsole = a.substr(16);
        } else if (a.size() > 1 && a[0] == '-') {
            bool known = false;
            for (std::string_view f : knownFlags)
                known = known || a == f;
            if (!known) {
                r.error = "unknown option \"" + a + "\"";
                return r;
            }
            r.flags.push_back(a);
        } else {
            r.positionals.push_back(a);
        }
    }
    return r;
}

OptionArgument splitOption(const std::string& arg) {
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos)
        return {arg, std::nullopt};
    return {arg.substr(0, eq), arg.substr(eq + 1)};
}

std::optional<int> plainNumberArgument(std::string_view text) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int n = 0;
    for (char c : text)
        n = n * 10 + (c - '0');
    return n;
}

void reportSent(CommandIo io, const TComPort& port, std::size_t bytes) {
    io.out << "sent " << bytes << " bytes to " << terminalSafe(port.Port);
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
    if (!result.dtrError.ok())
        return failure(io, "DTR could not be moved, so no restart pulse reached the display: " +
                               result.dtrError.Describe());
    return kExitOk;
}

} // namespace lx40::cli
