// The 5 x 7 dot pattern of each character the display can show, for drawing its places.
// Lower-case letters show as capitals and accented capitals as their base letter (the matrix
// has no room for accents); a character without a pattern shows dark. Pure data; any thread.
#pragma once

#include <array>
#include <cstdint>

namespace lx40 {

inline constexpr int kDotColumns = 5;
inline constexpr int kDotRows = 7;

// Row 0 is the top; bit 4 (0x10) of a row is its leftmost dot.
using DotGlyph = std::array<std::uint8_t, kDotRows>;

// The pattern of one character in code page 1250.
DotGlyph dotGlyph(unsigned char cp1250);

} // namespace lx40
