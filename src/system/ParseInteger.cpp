/*
 * Converts text in one pass: blanks, sign and base prefix are consumed in that order, then the
 * digits are gathered in 64 bits and narrowed to 32 by rules that differ between decimal and
 * hexadecimal.
 */
#include "system/ParseInteger.h"

namespace lx40 {

std::optional<std::int32_t> ParseInteger(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ')
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    unsigned base = 10;
    if (i < t.size() && t[i] == '$') {
        base = 16;
        ++i;
    } else if (i < t.size() && (t[i] == 'x' || t[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // Also catches a bare sign or prefix: "-", "$" and "0x" have no digits and do not convert.
    if (i >= t.size())
        return std::nullopt;
    std::uint64_t value = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        unsigned d;
        if (c >= '0' && c <= '9')
            d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        // Checked after each digit, so value stays below 2^32 before the next multiplication and
        // long input cannot overflow 64 bits.
        value = value * base + d;
        if (value > 0xFFFFFFFFull)
            return std::nullopt;
    }
    if (base == 10) {
        // The negative range reaches one further: "-2147483648" converts, "2147483648" does not.
        if (value > (negative ? 2147483648ull : 2147483647ull))
            return std::nullopt;
        const std::int64_t v =
            negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
        return static_cast<std::int32_t>(v);
    }
    // Hexadecimal covers all 32 bits; the top bit makes the value negative.
    auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // "$FFFFFFFF" gives -1 and "-$10" gives -16. Negating as unsigned avoids signed overflow for
    // "-$80000000", which stays -2147483648.
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
}

} // namespace lx40
