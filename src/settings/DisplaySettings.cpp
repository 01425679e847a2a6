/*
 * Holds the operations on a settings set that go beyond plain storage: resetting it, copying one
 * field, comparing two sets and cleaning the error text. Typed and pasted text share one rule,
 * since the normalizer feeds its input through the key filter character by character.
 */
#include "settings/DisplaySettings.h"

#include "settings/Cp1250.h"

#include <utility>

namespace lx40 {

void applyDefaults(DisplaySettings& s) {
    // The port is taken out first because the next assignment overwrites every field.
    std::string port = std::move(s.Comport_up);
    s = DisplaySettings{};
    s.Comport_up = std::move(port);
}

void copyTerminatorToMandatory(DisplaySettings& s) {
    s.kr = s.tm;
}

namespace {

// Upper case within the code page: ASCII, Latin-1 letters and the Latin Extended-A
// pairs; a letter whose capital the code page lacks (ß) stays as it is.
char32_t upperInCodePage(char32_t c) {
    char32_t u = c;
    if (c >= U'a' && c <= U'z')
        u = c - 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        u = c - 0x20;
    else if (c >= 0x100 && c <= 0x17F) {
        // In these two ranges capitals have odd codes, elsewhere in the block even ones: U+0142
        // becomes U+0141, and U+0105 becomes U+0104.
        const bool oddUpperRange = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        const bool isLower = oddUpperRange ? (c % 2 == 0) : (c % 2 == 1);
        if (isLower && c != 0x138 && c != 0x149 && c != 0x17F)
            u = c - 1;
    }
    return cp1250Encode(u) ? u : c;
}

std::size_t countChars(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

std::string htFilterChar(std::string_view current, std::string_view typed) {
    std::size_t pos = 0;
    const auto cp = utf8Next(typed, pos);
    // Exactly one code point is accepted; empty, malformed or longer input is refused.
    if (!cp || pos != typed.size())
        return {};
    if (*cp == U',' || *cp == U'<' || *cp == U'>' || *cp < 0x20 || *cp == 0x7F || (*cp >= 0x80 && *cp < 0xA0))
        return {};
    if (!cp1250Encode(*cp))
        return {};
    if (countChars(current) >= static_cast<std::size_t>(kHtMaxChars))
        return {};
    std::string out;
    utf8Append(out, upperInCodePage(*cp));
    return out;
}

std::string htNormalize(std::string_view text) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        if (!utf8Next(text, pos))
            pos = start + 1; // malformed byte: dropped as a refused key would be
        // Passing the output so far applies the length limit to kept characters only: "a,b" gives
        // "AB".
        out += htFilterChar(out, text.substr(start, pos - start));
    }
    return out;
}

bool settingsChanged(const DisplaySettings& shown, const DisplaySettings& kept) {
    return !(shown == kept);
}

} // namespace lx40
