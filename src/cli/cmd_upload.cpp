#include "cli/SerialCommands.h"
#include "cli/SettingsInput.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"

namespace lx40::cli {

int cmdUpload(const std::vector<std::string>& args, CommandIo io) {
    const SerialArgs a = parseSerialArgs(args, {"--old", "--new", "--dtr-pulse"});
    if (!a.error.empty())
        return usageError(io, "upload", a.error);
    if (a.positionals.size() != 1)
        return usageError(io, "upload", "give one settings file");
    if (!a.port)
        return usageError(io, "upload", "--port is missing");
    if (a.Has("--old") && a.Has("--new"))
        return usageError(io, "upload", "--old and --new exclude each other");
    DisplaySettings s;
    if (const int status = loadSettingsArgument(a.positionals[0], io, s); status != kExitOk)
        return status;
    s.Comport_up = *a.port;
    if (a.Has("--old"))
        s.verziogroup = 0;
    else if (a.Has("--new"))
        s.verziogroup = 1;
    std::string packet; // refused before the port is touched
    if (const int status = settingsPacketOf(a.positionals[0], s, io, packet); status != kExitOk)
        return status;
    TComPort port;
    port.AllowConsole = a.allowConsole.value_or("");
    TerminalHooks hooks(port, io.err, a.Has("--dtr-pulse"));
    const UploadResult r = uploadSettings(s, hooks, port);
    if (r.refused)
        return kExitFailure; // the refusal is already on err
    return finishSend(io, r.send, port, kEmptyPacket.size() + packet.size());
}

} // namespace lx40::cli
