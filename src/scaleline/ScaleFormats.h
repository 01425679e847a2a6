// The continuous output formats of common scale indicators, and the weights a virtual scale
// sends in them over time. Each format states the display settings that read it, so the
// analyser's tests and the bench compare a proposal with the format's own statement.
#pragma once

#include "settings/DisplaySettings.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lx40 {

// One reading of the scale as a format writes it.
struct ScaleReading {
    double weight = 0;   // in the format's unit
    int decimals = 3;    // digits behind the decimal point, 0..4
    bool stable = true;  // steady (ST) or moving (US)
    bool error = false;  // overload or another error state
    double tare = 0;
};

struct ScaleFormat {
    std::string_view name;        // the name `lx40 scale --format` takes, e.g. "stgs"
    std::string_view description; // one line, English
    std::string (*record)(const ScaleReading&); // one whole record, terminator included
    // The settings that make the display show the weight of these records: tm, kr, le, lh, tp
    // (from `decimals`), nm and, where the format has an error state, hk. Every other field keeps
    // its default.
    DisplaySettings (*displaySettings)(int decimals);
};

std::span<const ScaleFormat> scaleFormats();
const ScaleFormat* findScaleFormat(std::string_view name); // nullptr when unknown

// The weights of a virtual scale over its records: "steady:1.234", "ramp:0:5:0.25" (from, to,
// step a record), "zero", "error" (overload), "cycle" (steady, ramp, zero, error in turn).
class WeightSequence {
public:
    static std::optional<WeightSequence> parse(std::string_view spec, std::string& why);
    ScaleReading at(std::uint64_t recordIndex) const;
    // ...
};

} // namespace lx40
