/*
 * Converts text between cp1250 bytes and UTF-8 one character at a time, with the Unicode code
 * point as the meeting point. One table serves both directions: decoding indexes it, encoding
 * searches it, so the two cannot drift apart. Conversion to cp1250 reads a code point, looks up
 * its byte and stops at the first character that fails, recording why and where.
 */
#include "settings/Cp1250.h"

#include <array>
#include <cstdio>

namespace lx40 {
namespace {

// Code points of the bytes 0x80..0xFF. The bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98) stand for the C1 control of the same number.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 0x98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // 0xA0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // 0xA8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // 0xB8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // 0xC0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // 0xC8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // 0xD0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // 0xD8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // 0xE0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // 0xE8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // 0xF0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // 0xF8
};

} // namespace

// ASCII maps to itself; the table starts at 0x80, hence the subtraction. Byte 0x8A reads entry 10,
// which is U+0160.
char32_t cp1250Decode(unsigned char byte) {
    return byte < 0x80 ? char32_t{byte} : char32_t{kHigh[byte - 0x80]};
}

std::optional<unsigned char> cp1250Encode(char32_t cp) {
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    // The table is not sorted by code point, so the search is linear. The index gives the byte:
    // U+0160 is found at 10 and yields 0x8A.
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

// The lead byte sets the length and the first bits, and each following byte adds six more. For E2
// 9C 93 the lead gives 2, then 0x9C, then 0x2713. The position moves only after all checks have
// passed, so a caller can report or skip the failing byte.
std::optional<char32_t> utf8Next(std::string_view s, std::size_t& pos) {
    if (pos >= s.size())
        return std::nullopt;
    const auto b0 = static_cast<unsigned char>(s[pos]);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        return std::nullopt;
    }
    // Subtracting from the size cannot wrap, because the position is known to be below it. A
    // sequence cut off by the end of the text is refused here, before the loop reads past it.
    if (s.size() - pos < static_cast<std::size_t>(len))
        return std::nullopt;
    for (int i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[pos + i]);
        if ((b & 0xC0) != 0x80)
            return std::nullopt;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, surrogates and values past the Unicode range. C0 80 would decode to
    // 0, which is below the two-byte minimum of 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return std::nullopt;
    pos += len;
    return cp;
}

// Writes the shortest form and does not check its input, so surrogates or values above U+10FFFF
// must be kept out by the caller.
void utf8Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string cp1250ToUtf8(std::string_view bytes) {
    std::string out;
    // Only an estimate: a byte can grow to three, as 0x80 does for U+20AC, and the string then
    // grows by itself.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes)
        utf8Append(out, cp1250Decode(static_cast<unsigned char>(c)));
    return out;
}

std::string codePointName(char32_t cp) {
    // Room for "U+", the eight hex digits a 32-bit value can need, and the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

std::string Cp1250Encoded::Describe() const {
    switch (refusal) {
    case Cp1250Refusal::None:
        return {};
    case Cp1250Refusal::NotUtf8:
        return "invalid UTF-8 at byte " + std::to_string(errorOffset);
    case Cp1250Refusal::NotInCodePage: {
        std::string ch;
        utf8Append(ch, character);
        return "the character \"" + ch + "\" (" + codePointName(character) +
               ") cannot be stored in code page 1250";
    }
    }
    return {};
}

Cp1250Encoded utf8ToCp1250(std::string_view utf8) {
    Cp1250Encoded r;
    r.bytes.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const auto cp = utf8Next(utf8, pos);
        if (!cp) {
            r.refusal = Cp1250Refusal::NotUtf8;
            // A refusal hands back no partial output, so the bytes are meaningful only when the
            // result is ok.
            r.bytes.clear();
            r.errorOffset = start;
            return r;
        }
        const auto byte = cp1250Encode(*cp);
        if (!byte) {
            r.refusal = Cp1250Refusal::NotInCodePage;
            r.bytes.clear();
            r.character = *cp;
            r.errorOffset = start;
            return r;
        }
        r.bytes += static_cast<char>(*byte);
    }
    return r;
}

bool equalsNoCaseAscii(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i]))
            return false;
    return true;
}

} // namespace lx40
