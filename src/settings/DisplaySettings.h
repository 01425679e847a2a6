// DisplaySettings: one set of LX40 display settings, one field per setting control.
// Texts are UTF-8 in memory (cp1250 only at the file and packet boundary). Plain value
// type without locking: use it from one thread at a time. The handlers below never fail.
#pragma once

#include <string>
#include <string_view>

namespace lx40 {

struct DisplaySettings {
    // List fields hold the 0-based index of the selected item, -1 for no selection.
    int bd = 5;               // baud rate of the scale line, index into baudRates() ("9600")
    int pr = 3;               // frame format, index into frameFormats() ("8N1")
    int tm = 13;              // terminating character, index into characterList() = its code (CR)
    int kr = 13;              // mandatory character, as tm (CR)
    int le = 0;               // characters cut from the front, index into cutCounts()
    int lh = 0;               // characters cut from the back, index into cutCounts()
    bool nm = false;          // leading zeros suppressed
    int bt = 0;               // font, index into fonts()
    int fe = 0;               // brightness, index into brightness()
    int tp = 0;               // decimal point, index into decimalPoints()
    bool au = true;           // automatic blanking
    int hk = 114;             // error character, as tm ('r')
    std::string ht = "ERROR"; // error text shown by the display
    int ora = 0;              // clock mode, radio index into clockModes()
    int verziogroup = 1;      // display version, radio index into displayVersions()
    std::string merlegnev = "Mérleg"; // name of the scale
    std::string leiras;               // free description, lines separated by "\r\n"
    // Upload port name ("COM" and a number); empty = no selection. The default "COM1" is
    // what a settings file without a port yields; a window selects it only when listed.
    std::string Comport_up = "COM1";

    bool operator==(const DisplaySettings&) const = default;
};

// Whether the set a window shows differs from the set it last loaded, saved or uploaded (the
// windows then ask before the shown set is dropped). Every field counts, the port included.
bool settingsChanged(const DisplaySettings& shown, const DisplaySettings& kept);

// Error text limit of the `ht` edit, in characters.
inline constexpr int kHtMaxChars = 6;
// Edit limits of `merlegnev` and `leiras`, in characters (they govern typing only).
inline constexpr int kMerlegnevMaxChars = 127;
inline constexpr int kLeirasMaxChars = 254;

// The defaults button: every field to its default, the description emptied, the port kept.
void applyDefaults(DisplaySettings& s);

// The ">" button: the mandatory character becomes the terminating character (-1 stays -1).
void copyTerminatorToMandatory(DisplaySettings& s);

// Key filter of the error text. `typed` is one character (UTF-8) typed at the end of
// `current`; returns what goes into the field: "" when refused (a comma, "<" or ">", which
// would break the packet at the display, a character the display's code page cannot carry, a
// control character, or the field already full), otherwise the character in upper case.
std::string htFilterChar(std::string_view current, std::string_view typed);

// The text that typing `text` character by character into an empty field would give.
std::string htNormalize(std::string_view text);

} // namespace lx40
