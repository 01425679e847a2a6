/*
 * Walks a UTF-8 text one character at a time and copies it, writing a backslash escape for
 * whatever a terminal could act on.
 */
#include "settings/TerminalText.h"

#include "settings/Cp1250.h"

#include <cstdio>

namespace lx40 {

bool terminalUnsafe(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

std::string terminalSafe(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const auto cp = utf8Next(utf8, pos);
        char buf[16];
        if (!cp) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(utf8[at]));
            out += buf;
            // Resuming one byte after the failed start escapes a single stray byte and still
            // decodes what follows it.
            pos = at + 1;
        } else if (*cp < 0x20 || *cp == 0x7F) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(*cp));
            out += buf;
        } else if (terminalUnsafe(*cp)) {
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(*cp));
            out += buf;
        } else {
            out.append(utf8.substr(at, pos - at));
        }
    }
    return out;
}

} // namespace lx40
