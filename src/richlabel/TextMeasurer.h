// The seam between the label layout and a text engine: the width of one line of text and the
// line height and descent of a font. Called on the GUI thread by the layout only; an
// implementation must answer every font and text (never fail) and return non-negative sizes.
#pragma once

#include "richlabel/LabelFont.h"

#include <string_view>

namespace lx40 {

struct TextExtent {
    int Width = 0;
    int Height = 0;
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of `text` drawn as one line in `font`, and the height of a line of that font.
    virtual TextExtent Measure(const LabelFont& font, std::u16string_view text) = 0;
    // Descent of `font` in pixels.
    virtual int Descent(const LabelFont& font) = 0;
};

} // namespace lx40
