// Settings files (.lx4): one DisplaySettings in the section "LX4" of an INI file in code
// page 1250, and the same section inside the tool settings file. Blocking file I/O on the
// calling thread. loadfile never fails: what cannot be read takes its default. savefile
// reports failure (the file is then unchanged) and keeps every other section and key.
#pragma once

#include "settings/DisplaySettings.h"
#include "settings/IniFile.h"
#include "settings/IoResult.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

inline constexpr std::string_view kSettingsSection = "LX4";

// Keys in the order savefile writes them.
const std::vector<std::string>& settingsFileKeys();

// The port names a window offers; nullopt when no list applies (the command line).
using PortList = std::optional<std::vector<std::string>>;

// Writes every field into section "LX4" of `path` (created when missing). An existing file
// that cannot be read is left alone and reported, so that nothing in it is lost.
IoResult savefile(const std::string& path, const DisplaySettings& s);

// Reads the settings of `path` (no port list), lets `change` edit them and saves them, all
// under the file's lock, so that concurrent changes of other keys are kept. A failing
// `change` leaves the file as it was.
IoResult updateSettingsFile(const std::string& path,
                            const std::function<IoResult(DisplaySettings&)>& change);

// Sets the named keys (any case, UTF-8 values by the file reader's rules) in section "LX4" of
// `path` under the file's lock. Only their lines change: every other line keeps its bytes, also
// values the reader would not take. A file without the section gets the whole section (the
// defaults and the changes), as savefile writes it.
IoResult setSettingsKeys(const std::string& path,
                         const std::vector<std::pair<std::string, std::string>>& changes);

// Whether `value` is one the field of `key` can hold: list fields take an index of their
// list, "au" and "nm" 0 or 1, the error text "ht" at most kHtMaxChars characters, other texts
// anything. The failure names the allowed range.
IoResult checkSettingsValue(std::string_view key, std::string_view value);

// Reads section "LX4" of `path`; a missing file, section or value gives the defaults.
// With a port list the stored port selects the list item equal to it without regard to
// case (its spelling), else no port (""). Without a list the stored text is kept.
DisplaySettings loadfile(const std::string& path, const PortList& portList);

// Why a file offers no settings to load: it is not there, cannot be read (the load's status
// says why), or has no section "LX4", told apart as no text file (it holds a NUL byte) or a text
// without the section. A file with the section holds settings: keys it lacks take their
// defaults, a NUL in a value is read as it stands.
enum class SettingsAbsence { None, Missing, Unreadable, NotText, NoSection };

// As loadfile, and says why the file could not be read (status fails only for a file that
// exists but cannot be read or is out of bounds; the settings are then the defaults).
struct SettingsLoad {
    DisplaySettings settings;
    IoResult status;
    bool existed = false;
    bool hasSection = false; // the file holds a section "LX4"
    bool isText = true;      // no NUL byte in it
    // With a port list: the port the file names when the list lacks it, as stored (the
    // settings then select no port); empty when the list has it or the file names none.
    std::string missingPort;
    // What keeps the settings from being taken; None when the file holds settings. The
    // command line and the windows refuse every other answer alike.
    SettingsAbsence absence() const;
};
SettingsLoad loadSettingsFile(const std::string& path, const PortList& portList);

// The same rules over an INI file already in memory / over raw bytes.
DisplaySettings settingsFromIni(const IniFile& ini, const PortList& portList);
DisplaySettings loadfileFromBytes(std::string_view bytes, const PortList& portList);
// Writes the section into `ini` (no file access).
IoResult settingsToIni(IniFile& ini, const DisplaySettings& s);

// Every key and its value text as the file holds it, in savefile's order, UTF-8
// (the description with its line breaks as "ˇ^", as stored).
std::vector<std::pair<std::string, std::string>> settingsKeyValues(const DisplaySettings& s);

// Sets one field from a key (any case) and a UTF-8 value read by the file reader's rules.
enum class KeyApply { Ok, DefaultTaken, UnknownKey };
KeyApply applySettingsKey(DisplaySettings& s, std::string_view key, std::string_view value,
                          const PortList& portList);

} // namespace lx40
