// The continuous output formats of scale indicators, each named by its layout as the
// indicators' manuals give it, and the weights a virtual scale sends in them over time. Each
// format states the display settings a careful installer chooses for it and whether any settings
// make the display show it, so the analyser's tests and the bench compare a proposal with the
// format's own statement. A format's record may hold several lines (a gross and a tare line):
// the display reads each line ended by `tm` as a record. The formats are written down, byte by
// byte, in docs/scale.md. Immutable; any thread.
#pragma once

#include "settings/DisplaySettings.h"

#include <cstdint>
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
    bool hasErrorCharacter; // its error records carry a character no other record has (hk)
    bool showable = true;   // some settings make the display show its weights (for weights
                            // that fit the places and are not below zero)
    bool writesPoint = true; // its records carry the decimal point (else tp is the installer's)
};

std::span<const ScaleFormat> scaleFormats();
// The four formats the virtual scale has had from the start, then the library of indicator
// layouts (scaleFormats() holds both).
inline constexpr std::size_t kFirstFormats = 4;
const ScaleFormat* findScaleFormat(std::string_view name); // nullptr when unknown

// The largest weight every format carries at `decimals` places: below 10^(6 - decimals).
bool weightFits(double weight, int decimals);

// Why the text of a weight sequence was refused.
enum class WeightSequenceError {
    None,
    UnknownKind,     // not steady, ramp, zero, error or cycle
    WrongCount,      // too few or too many numbers after the kind
    NotANumber,      // a number is not [+-]digits[.digits]
    TooManyDecimals, // more than 4 digits behind the point
    TooHeavy,        // a weight does not fit the formats (weightFits)
    ZeroStep,        // a ramp's step is not above 0
};

// The weights of a virtual scale over its records: "steady:1.234", "ramp:0:5:0.25" (from, to,
// step a record; moving until it reaches `to`, steady there, then from `from` again), "zero",
// "error" (overload), "cycle" (12 records: steady, a rising ramp, zero, error, in turn). The
// readings carry as many decimals as the numbers were written with; 3 for zero, error, cycle.
// A WeightSequence made without a text is the cycle.
class WeightSequence {
public:
    enum class Kind { Steady, Ramp, Zero, Error, Cycle };
    static constexpr int kCycleRecords = 12;

    static std::optional<WeightSequence> parse(std::string_view text, WeightSequenceError& why);
    ScaleReading at(std::uint64_t recordIndex) const;
    Kind kind() const { return m_kind; }
    int decimals() const { return m_decimals; }

private:
    Kind m_kind = Kind::Cycle;
    double m_from = 0, m_to = 0, m_step = 0;
    int m_decimals = 3;
};

// The share of the records of `readings` readings of `weights`, sent one after another, that a
// display set by `settings` shows as the format's own settings make it show them (the weight,
// or the error text): the records each reads as valid, in turn. Where the format writes no
// decimal point, the digits count, not the point's place. 0 for a format no settings show.
double shownRightShare(const ScaleFormat& format, const DisplaySettings& settings,
                       const WeightSequence& weights, int readings);

} // namespace lx40
