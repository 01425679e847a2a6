// Fonts and colours of the label as plain values: a face, a size, a style set and a colour.
// Pure data, safe to copy on any thread; the Qt layer turns them into QFont and QColor.
#pragma once

#include <cstdint>
#include <string>

namespace lx40 {

// A colour as 0x00BBGGRR: red in the lowest byte.
using LabelColor = std::uint32_t;
// "No background".
inline constexpr LabelColor clNone = 0x1FFFFFFF;

inline constexpr int RedOf(LabelColor c) {
    return static_cast<int>(c & 0xFF);
}
inline constexpr int GreenOf(LabelColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
inline constexpr int BlueOf(LabelColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}
inline constexpr LabelColor MakeColor(int r, int g, int b) {
    return static_cast<LabelColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}

// Style set: any combination of the four flags.
enum FontStyle : unsigned {
    fsNone = 0,
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};
using FontStyles = unsigned;

struct LabelFont {
    std::string Family;
    // Size in points.
    int Size = 8;
    // When above 0, the exact pixel height the font was given in; it applies while Size is
    // still the size that went with it.
    int PixelHeight = 0;
    FontStyles Style = fsNone;
    LabelColor Color = 0;

    bool operator==(const LabelFont&) const = default;
};

} // namespace lx40
