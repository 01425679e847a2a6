// Exact, table-driven conversion between UTF-8 and Windows code page 1250.
// Decoding never fails: every byte has a character (the five bytes the code page leaves
// undefined, 0x81 0x83 0x88 0x90 0x98, decode to the C1 controls U+0081 U+0083 U+0088 U+0090
// U+0098 and encode back to the same byte, so any file round-trips byte for byte).
// Encoding refuses, never replaces: a character the code page cannot hold, or malformed
// UTF-8, gives a failed result naming what was refused (the character, or where the UTF-8
// breaks) as fields; Describe words it in English. Pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lx40 {

enum class Cp1250Refusal {
    None,
    NotUtf8,       // the input breaks UTF-8 at errorOffset
    NotInCodePage, // `character` (at errorOffset) has no byte in the code page
};

struct Cp1250Encoded {
    Cp1250Refusal refusal = Cp1250Refusal::None;
    std::string bytes;           // the cp1250 bytes when ok
    char32_t character = 0;      // NotInCodePage: the refused character
    std::size_t errorOffset = 0; // byte offset in the UTF-8 input of the refused character
    // True when the whole input was encoded, as for every result type of the core.
    bool ok() const { return refusal == Cp1250Refusal::None; }
    // The refusal in English ("the character "✓" (U+2713) cannot be stored in code page
    // 1250"); empty when ok.
    std::string Describe() const;
};

// "U+2713": the name of a code point in refusals.
std::string codePointName(char32_t cp);

// cp1250 bytes -> UTF-8. Never fails.
std::string cp1250ToUtf8(std::string_view bytes);

// UTF-8 -> cp1250 bytes, or a refusal (see above).
Cp1250Encoded utf8ToCp1250(std::string_view utf8);

// The Unicode code point of one cp1250 byte.
char32_t cp1250Decode(unsigned char byte);
// The cp1250 byte of one code point, or nullopt when the code page has no such character.
std::optional<unsigned char> cp1250Encode(char32_t cp);

// Small UTF-8 helpers shared by the settings core.
// Decodes the code point at `pos` and advances `pos`; nullopt (pos unchanged) on malformed input.
std::optional<char32_t> utf8Next(std::string_view s, std::size_t& pos);
void utf8Append(std::string& out, char32_t cp);
// Whether `a` and `b` are equal when ASCII letters are compared without regard to case
// (bytes above 0x7F compare exactly).
bool equalsNoCaseAscii(std::string_view a, std::string_view b);

} // namespace lx40
