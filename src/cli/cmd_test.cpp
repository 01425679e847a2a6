/*
 * Runs the display test on the port named by --port. The port object is prepared here but opened
 * under the name given to displayTest, and finishSend turns the result into the exit status.
 */
#include "cli/SerialCommands.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"

namespace lx40::cli {

int cmdTest(const std::vector<std::string>& args, CommandIo io) {
    std::optional<std::string> portName, allowConsole;
    bool old = false, dtrPulse = false;
    CommandLine line("test");
    portOptions(line, portName, allowConsole);
    line.flag("--old", old);
    line.flag("--dtr-pulse", dtrPulse);
    if (const auto status = line.parse(args, io))
        return *status;
    if (!portName)
        return usageError(io, "test", "--port is missing");
    TComPort port;
    port.AllowConsole = allowConsole.value_or("");
    TerminalHooks hooks(port, io.err, dtrPulse);
    const SendResult r = displayTest(*portName, old ? 0 : 1, hooks, port);
    // The expected total covers two packets, the empty one and the test one.
    return finishSend(io, r, port, kEmptyPacket.size() + kDisplayTestPacket.size());
}

} // namespace lx40::cli
