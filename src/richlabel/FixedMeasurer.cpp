/*
 * Computes text extents from the font size alone, without a real font.
 */
#include "richlabel/FixedMeasurer.h"

#include <algorithm>

namespace lx40 {

namespace {
int SizeOf(const LabelFont& font) {
    return std::clamp(font.Size, 1, 1000);
}
} // namespace

TextExtent FixedMeasurer::Measure(const LabelFont& font, std::u16string_view text) {
    ++m_measureCalls;
    // Multiplied in 64 bits and capped at 2^30, so a huge text cannot overflow the int width.
    const long long width = static_cast<long long>(text.size()) * (SizeOf(font) - 1);
    return {static_cast<int>(std::min<long long>(width, 1LL << 30)), SizeOf(font) + 5};
}

int FixedMeasurer::Descent(const LabelFont& font) {
    return (SizeOf(font) + 4) / 4;
}

} // namespace lx40
