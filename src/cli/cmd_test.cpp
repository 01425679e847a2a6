#include "cli/SerialCommands.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"

namespace lx40::cli {

int cmdTest(const std::vector<std::string>& args, CommandIo io) {
    const SerialArgs a = parseSerialArgs(args, {"--old", "--dtr-pulse"});
    if (!a.error.empty())
        return usageError(io, "test", a.error);
    if (!a.positionals.empty())
        return usageError(io, "test", "unexpected argument \"" + a.positionals[0] + "\"");
    if (!a.port)
        return usageError(io, "test", "--port is missing");
    TComPort port;
    port.AllowConsole = a.allowConsole.value_or("");
    TerminalHooks hooks(port, io.err, a.Has("--dtr-pulse"));
    const SendResult r = displayTest(*a.port, a.Has("--old") ? 0 : 1, hooks, port);
    return finishSend(io, r, port, kEmptyPacket.size() + kDisplayTestPacket.size());
}

} // namespace lx40::cli
