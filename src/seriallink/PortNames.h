// Port names: "COMn" (n = 1..256) maps to a Linux device so that settings files move between PCs:
// COM1-32 = ttyS0-31, COM33-64 = ttyUSB0-31, COM65-96 = ttyACM0-31, COM97-128 = ttyAMA0-31,
// COM129-160 = rfcomm0-31. Aliases "COMn=/dev/..." (the alias file, then LX40_PORTS, which wins;
// the name in any case) override that mapping; a port name that a malformed alias entry could
// mean names no device at all (a typo must not fall back to a real port). A port name that
// begins with "/" is a device path used unchanged.
// Alias text only ever names a device path to open: nothing in it is expanded or run.
// Pure functions and values; any thread (FromEnvironment reads the environment and one file).
#pragma once

#include "seriallink/CommError.h"

#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

inline constexpr int kHighestComNumber = 256;

// The number of a port name: "COM" exactly, then a number that converts (ParseInteger) to
// 1..256. "COM03" is 3; "COM0", "COM257", "COM" and "com3" are not port names.
std::optional<int> ComNumberOf(std::string_view portName);

// The same with "COM" in any case ("com3" is 3): the names a user types (aliases, --port).
std::optional<int> ComNumberAnyCase(std::string_view portName);

// "COM" + n.
std::string ComName(int n);

// The Win32 path a port name opens: a port name COM1..COM9 as the reserved name "COMn", from
// COM10 up in the device namespace ("\\.\COM10"), which numbers above 9 need; any other text
// unchanged (the device open then refuses what is not a serial port).
std::string Win32DevicePath(std::string_view port);

// The device of COMn without aliases ("/dev/ttyUSB0" for COM33), or nullopt when n is unmapped.
std::optional<std::string> DeviceForComNumber(int n);

// The COM number of a kernel tty name ("ttyUSB0" -> 33), or nullopt when it has none.
std::optional<int> ComNumberForTty(std::string_view ttyName);

class PortAliases {
public:
    struct Alias {
        int number = 0;
        std::string path;
        std::string source; // "LX40_PORTS" or the alias file's path
    };

    // The alias file (AliasFilePath) and then LX40_PORTS; a later alias of a number replaces an
    // earlier one.
    static PortAliases FromEnvironment();
    // $XDG_CONFIG_HOME/lx40/ports, else $HOME/.config/lx40/ports; empty when neither is set.
    static std::string AliasFilePath();

    // Adds "COMn=/path" entries ("COM" in any case) separated by ';' or new lines; blank
    // entries and lines that begin with '#' are skipped. A malformed entry is skipped, noted in
    // Problems(), and breaks the port it could mean until a later good alias: the port it
    // names (COM5=relative/x, "COM5" without "=", "COM5:=/dev/x": the first number in its name),
    // or, when its name shows no number 1..256 ("=/dev/x", "COM0=/dev/x"), every port.
    void Parse(std::string_view text, std::string_view source);

    // The alias of COMn, or nullptr.
    const Alias* Find(int n) const;
    // The malformed entry that last could mean COMn (and no good alias came after it), or
    // nullptr.
    const AliasProblem* Broken(int n) const;
    // Every alias, by ascending number.
    const std::vector<Alias>& Entries() const { return m_aliases; }
    // Every skipped entry, for a program to show.
    const std::vector<AliasProblem>& Problems() const { return m_problems; }

private:
    std::vector<Alias> m_aliases;
    std::vector<AliasProblem> m_problems;
    std::vector<std::pair<int, AliasProblem>> m_broken; // port number -> its entry
    std::optional<AliasProblem> m_anyBroken;            // the last entry that could mean any port
};

// The device path a Port text names, or why it names none (CommError::BadPortName: kind
// BadName and the name's fault; code ENOENT, or EINVAL for a malformed alias).
struct ResolvedPort {
    std::string path;
    CommError error;
};
// Linux: COMn through its alias or the built-in ranges, a device path as it is
// (PortNames_posix.cpp); Windows: the port's Win32 path, aliases unused (PortNames_win32.cpp).
ResolvedPort ResolvePort(std::string_view port, const PortAliases& aliases);

// Whether the text holds a C0 control character or DEL (no port name or device path does).
bool HasControlCharacter(std::string_view text);

} // namespace lx40
