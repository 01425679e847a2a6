// Value lists of the setting controls, exactly as the controls show them (UTF-8), and the
// index rules of drop-down lists and radio groups. The order of every list is part of the
// packet and file formats. Immutable after first use; safe from any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

// bd: the rates in the list's order (300 .. 57600), and the list's items (their decimal text).
inline constexpr std::array<unsigned, 11> kBaudRates = {300,   600,   1200,  2400,  4800, 9600,
                                                        14400, 19200, 28800, 38400, 57600};
const std::vector<std::string>& baudRates();
const std::vector<std::string>& frameFormats(); // pr: 24 items, "5N1" .. "8O2"
const std::vector<std::string>& cutCounts(); // le, lh: 21 items, "0 (nincs levágás)", "1" .. "20"
const std::vector<std::string>& fonts();     // bt: 3 items
const std::vector<std::string>& brightness();      // fe: 7 items
const std::vector<std::string>& decimalPoints();   // tp: 5 items
const std::vector<std::string>& clockModes();      // ora: 4 items
const std::vector<std::string>& displayVersions(); // verziogroup: 2 items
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

// The text of item `index` of `list`, or "" for no selection / out of range.
std::string itemText(const std::vector<std::string>& list, int index);

} // namespace lx40
