// The fourteen fields of the settings packet, in packet order, each written once: its key (in
// the packet's reasons, the JSON and, but for "ora", the settings file), the DisplaySettings
// member it carries and its value list; each front end words its label. The packet builder,
// the receiver, the field texts, the JSON and the settings file's keys read this table. Beside it,
// what the values mean on a line: the scale line's baud rate and frame, the upload's baud rate
// of a display version. Immutable; any thread.
#pragma once

#include "settings/DisplaySettings.h"
#include "settings/ValueLists.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

enum class FieldForm {
    Baud,  // an index into the baud rates; on the wire the rate's text ("9600")
    Index, // an index into its list; on the wire the index in decimal
    Text,  // a text (UTF-8 in memory, code page 1250 on the wire)
    Flag,  // yes or no; on the wire 1 or 0
};

struct PacketField {
    std::string_view key; // "bd", "pr", ..., "ora", "nm"
    FieldForm form;
    int DisplaySettings::*index = nullptr;        // Baud, Index
    ValueList list{};                             // Baud, Index: what the index selects in
    std::string DisplaySettings::*text = nullptr; // Text
    bool DisplaySettings::*flag = nullptr;        // Flag
};

inline constexpr std::size_t kPacketFieldCount = 14;

// bd, pr, tm, kr, fe, le, lh, tp, bt, hk, ht, au, ora, nm.
const std::array<PacketField, kPacketFieldCount>& packetFields();

// The position of the field `key` in the packet (0-based); kPacketFieldCount for none.
std::size_t packetFieldPosition(std::string_view key);

// The field's value as the packet carries it, in UTF-8: the baud rate's text, an index in
// decimal (-1 for no selection), the text itself, "1" or "0".
std::string packetFieldValue(const PacketField& field, const DisplaySettings& s);

// The baud rate of a baudRates() index (bd); nullopt outside the list.
std::optional<std::uint32_t> baudRate(int index);

// The line frame of a frameFormats() index (pr): index = 8 * parity (none, even, odd)
// + 4 * (stop bits - 1) + (data bits - 5).
struct LineFrame {
    int dataBits; // 5..8
    char parity;  // 'N', 'E' or 'O'
    int stopBits; // 1 or 2
};
std::optional<LineFrame> frameFormat(int index); // nullopt outside the list
// The frame's name: data bits, parity, stop bits ("8N1"); also the text of its frameFormats()
// item.
std::string frameName(const LineFrame& f);

// The upload's line rate for a display version (a displayVersions() index, verziogroup):
// 2400 baud for the old display, 9600 for every other index.
inline constexpr int kOldDisplayVersion = 0;
inline constexpr int kNewDisplayVersion = 1;
std::uint32_t UploadBaud(int verziogroupIndex);

} // namespace lx40
