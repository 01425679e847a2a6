// libFuzzer target: arbitrary bytes through the INI reader, the settings reader, a write
// back and a re-parse. Every input must give a result (or a clear refusal), never a crash, and
// every packet built from what was read is one the display takes.
#include "display/PacketReceiver.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsPacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    lx40::IniLoad l = lx40::IniFile::parse(bytes);
    if (l.status.ok()) {
        // Unchanged lines are written back byte for byte, line ends included.
        const std::string out = l.file.toBytes();
        if (out != bytes)
            std::abort();
        const lx40::IniLoad again = lx40::IniFile::parse(out);
        if (!again.status.ok() || again.file.toBytes() != out)
            std::abort();
        for (const std::string& name : l.file.sectionNames())
            for (const std::string& key : l.file.keyNames(name))
                (void)l.file.readString(name, key);
    }
    const lx40::DisplaySettings s = lx40::loadfileFromBytes(bytes, std::nullopt);
    (void)lx40::loadfileFromBytes(bytes, std::vector<std::string>{"COM1", "COM3"});
    if (const lx40::PacketResult built = lx40::buildSettingsPacket(s); built.ok())
        if (lx40::parsePacket(built.packet).kind != lx40::PacketKind::Settings)
            std::abort();
    // Whatever was read can be stored again unless a text cannot be held, and every
    // number stored reads back the same (texts follow the reader's blank and quote rules).
    if (l.status.ok() && lx40::settingsToIni(l.file, s).ok()) {
        const lx40::IniLoad stored = lx40::IniFile::parse(l.file.toBytes());
        if (!stored.status.ok())
            return 0; // grown beyond the bounds: a save refuses it
        lx40::DisplaySettings back = lx40::settingsFromIni(stored.file, std::nullopt);
        back.ht = s.ht;
        back.merlegnev = s.merlegnev;
        back.leiras = s.leiras;
        back.Comport_up = s.Comport_up;
        if (!(back == s))
            std::abort();
    }
    return 0;
}
