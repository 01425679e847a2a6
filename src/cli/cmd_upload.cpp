/*
 * Uploads one settings file to the display. The command line is checked, the file is loaded, the
 * port and version choice are laid over it, and the packet is built once before uploadSettings
 * gets the settings and the port. A step that fails returns its status at once, so the later ones
 * do not run.
 */
#include "cli/SerialCommands.h"
#include "cli/SettingsInput.h"

#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"

namespace lx40::cli {

int cmdUpload(const std::vector<std::string>& args, CommandIo io) {
    std::optional<std::string> portName, allowConsole;
    bool old = false, isNew = false, dtrPulse = false;
    std::vector<std::string> files;
    CommandLine line("upload");
    portOptions(line, portName, allowConsole);
    line.flag("--old", old);
    line.flag("--new", isNew);
    line.flag("--dtr-pulse", dtrPulse);
    line.positionals("FILE", files);
    if (const auto status = line.parse(args, io))
        return *status;
    if (files.size() != 1)
        return usageError(io, "upload", "give one settings file");
    if (!portName)
        return usageError(io, "upload", "--port is missing");
    if (old && isNew)
        return usageError(io, "upload", "--old and --new exclude each other");
    DisplaySettings s;
    if (const int status = loadSettingsArgument(files[0], io, s); status != kExitOk)
        return status;
    s.Comport_up = *portName;
    // Without either flag the verziogroup of the loaded settings stands. Both together were
    // refused above, so the order of these tests does not matter.
    if (old)
        s.verziogroup = 0;
    else if (isNew)
        s.verziogroup = 1;
    std::string packet; // refused before the port is touched
    if (const int status = settingsPacketOf(files[0], s, io, packet); status != kExitOk)
        return status;
    TComPort port;
    port.AllowConsole = allowConsole.value_or("");
    TerminalHooks hooks(port, io.err, dtrPulse);
    const UploadResult r = uploadSettings(s, hooks, port);
    if (r.refused)
        return kExitFailure; // the refusal is already on err
    // The length passed on counts the empty packet as well as the settings packet.
    return finishSend(io, r.send, port, kEmptyPacket.size() + packet.size());
}

} // namespace lx40::cli
