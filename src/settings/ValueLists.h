// Value lists of the setting controls: their sizes, the items that read the same in every
// language (UTF-8), and the index rules of drop-down lists and radio groups. The order of every
// list is part of the packet and file formats. Immutable after first use; safe from any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

// The value lists of the setting controls. Each front end words an item named in words ("0 (nincs
// levágás)", a font, a clock mode) in its own language; every other item reads the same in every
// language and is written here.
enum class ValueList {
    BaudRate,       // bd: 11 rates, 300 .. 57600
    FrameFormat,    // pr: 24 frames, "5N1" .. "8O2"
    Character,      // tm, kr, hk: 127 characters; the index is the character code
    CutCount,       // le, lh: 21 items: none (named), "1" .. "20"
    Font,           // bt: 3 fonts (named): wide, thin, narrow
    Brightness,     // fe: 7 items: automatic dark, medium, bright (named), "25%" .. "100%"
    DecimalPoint,   // tp: 5 items: none (named), "0.0" .. "0.0000"
    ClockMode,      // ora: 4 modes (named): never, at weight 0, scale off, both
    DisplayVersion, // verziogroup: 2 versions (named): old, new and every radio-linked one
};

// The number of items of `list`.
int listSize(ValueList list);

// The text of item `index` of `list` where it reads the same in every language ("9600", "8N1",
// "#13 (CR)", "k", "5", "25%", "0.00"); "" for an item named in words and for no item.
std::string plainItemText(ValueList list, int index);

// True when item `index` of `list` is named in words (its front end words it).
bool isNamedItem(ValueList list, int index);

// bd: the rates in the list's order (300 .. 57600), and the list's items (their decimal text).
inline constexpr std::array<unsigned, 11> kBaudRates = {300,   600,   1200,  2400,  4800, 9600,
                                                        14400, 19200, 28800, 38400, 57600};
const std::vector<std::string>& baudRates();
const std::vector<std::string>& frameFormats(); // pr: 24 items, "5N1" .. "8O2"
// tm, kr, hk: 127 items; the index is the character code. Items 0..32 read "#<code> (<name>)",
// items 33..126 are the character itself.
const std::vector<std::string>& characterList();

inline constexpr int kCharacterCount = 127;

// Names of the codes 0..32 as the character list shows them.
inline constexpr std::array<std::string_view, 33> ControlCharNames = {
    "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "TAB", "LF",
    "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
    "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "SPACE"};

// `bytes` (a scale's record as it came) with the codes 0..31 named as the character list names
// them, in angle brackets ("12<CR><LF>"); every other byte is left as it is.
std::string withControlNames(std::string_view bytes);

// A drop-down list takes an index outside 0..count-1 as no selection (-1).
int dropDownIndex(int requested, int count);
// A radio group clamps: below -1 gives -1, count or above gives the last item.
int radioIndex(int requested, int count);

} // namespace lx40
