// The packets the display takes: the settings packet that carries a DisplaySettings, the two
// fixed packets and the clock packet. Building is a pure function (any thread); a refusal
// carries its kind and arguments, and then nothing may be sent or saved.
#pragma once

#include "settings/DisplaySettings.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lx40 {

// Written before every packet.
inline constexpr std::string_view kEmptyPacket = "<>";
// Makes the display light all its LEDs; changes no setting.
inline constexpr std::string_view kDisplayTestPacket = "<,<<>";
// The number of characters of a UTF-8 text (a byte that is not UTF-8 counts as one).
std::size_t utf8Length(std::string_view utf8);

// Why the settings make no packet; each front end words it in its own language.
enum class PacketError {
    None,
    Comma,           // tm or kr is "," (it would split the packet)
    ErrorText,       // the error text holds ",", "<", ">" or a control character
    ErrorTextLength, // the error text is longer than kHtMaxChars characters
    Unencodable,     // the error text holds a character code page 1250 cannot carry
    NotInList,       // a list field (`field`) holds `value`, no item of its list (0..`last`): no
                     // selection (-1) or a value out of range; the display takes neither
};

struct PacketResult {
    PacketError error = PacketError::None;
    std::string packet;  // the bytes for the wire (cp1250) when error == None
    std::string field;   // NotInList: the field's key ("bd", ..., "ora")
    int value = 0;       // NotInList: what it holds
    int last = 0;        // NotInList: its list's last index
    bool ok() const { return error == PacketError::None; }
};

// "<," then bd text, pr, tm, kr, fe, le, lh, tp, bt, hk, ht, au, ora, nm each followed by
// ",", then ">". Indexes in decimal, bd as its list text. A list field without an item of its
// list (no selection, or a value out of range, as a settings file may hold) is refused
// (NotInList, the first such field in packet order): the display takes no such packet.
PacketResult buildSettingsPacket(const DisplaySettings& s);

// The clock tool's line rate, whatever the display's version.
inline constexpr std::uint32_t kClockBaud = 2400;

// The clock packet "<,H,<hour>,<minute>,>": hour without a leading zero, minute always two
// digits («<,H,7,05,>» for 7:05). Empty for an hour outside 0..23 or a minute outside 0..59
// (nothing is sent then).
std::string clockPacket(int hour, int minute);

} // namespace lx40
