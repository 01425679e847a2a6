// A text measurer with fixed metrics, for tests, fuzzing and benchmarks: every UTF-16 unit is
// (size - 1) pixels wide, a line is size + 5 pixels high, the descent is (size + 4) / 4; at
// 8 points that is 7 px a character, 13 px high, descent 3. Any thread; never fails.
#pragma once

#include "richlabel/TextMeasurer.h"

namespace lx40 {

class FixedMeasurer : public TextMeasurer {
public:
    TextExtent Measure(const LabelFont& font, std::u16string_view text) override;
    int Descent(const LabelFont& font) override;

    // How many times Measure was called: lets tests see whether a layout ran.
    long MeasureCalls() const { return m_measureCalls; }

private:
    long m_measureCalls = 0;
};

} // namespace lx40
