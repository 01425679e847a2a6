#include "scaleline/ScaleFormats.h"

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace lx40 {

namespace {

constexpr char kStx = '\x02';

std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// The weight in `width` characters: right-aligned after blanks (`pad` ' ') or after the sign
// and zeros (`pad` '0'); '-' below zero, '+' above or at zero when `plus`; `point` before the
// decimals.
std::string number(double weight, int decimals, std::size_t width, char pad, bool plus,
                   char point) {
    const std::int64_t scaled = std::llround(std::fabs(weight) * static_cast<double>(pow10(decimals)));
    std::string digits = std::to_string(scaled / pow10(decimals));
    if (decimals > 0) {
        std::string frac = std::to_string(scaled % pow10(decimals));
        digits += point + std::string(static_cast<std::size_t>(decimals) - frac.size(), '0') + frac;
    }
    const std::string sign = weight < 0 && scaled != 0 ? "-" : plus ? "+" : "";
    const std::size_t used = sign.size() + digits.size();
    const std::string fill(width > used ? width - used : 0, pad);
    return pad == '0' ? sign + fill + digits : fill + sign + digits;
}

std::string stgsRecord(const ScaleReading& r) {
    const std::string status = r.error ? "OL" : r.stable ? "ST" : "US";
    const std::string weight =
        r.error ? std::string(9, '-') : number(r.weight, r.decimals, 9, '0', true, '.');
    return status + ",GS," + weight + "kg\r\n";
}

DisplaySettings stgsSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.le = 6; // "ST,GS,"
    s.lh = 3; // "kg" CR
    s.tp = decimals;
    s.nm = true;
    s.hk = 'O'; // "OL"
    return s;
}

std::string stxRecord(const ScaleReading& r) {
    std::string s(1, kStx);
    s += r.error ? 'E' : r.stable ? 'S' : 'M';
    s += r.tare > 0 ? 'N' : 'G';
    if (r.error)
        s += std::string(16, '-');
    else
        s += number(r.weight, r.decimals, 8, ' ', false, '.') +
             number(r.tare, r.decimals, 8, ' ', false, '.');
    return s + '\r';
}

DisplaySettings stxSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\r';
    s.le = 3; // STX and the two status bytes
    s.lh = 8; // the tare
    s.tp = decimals;
    s.hk = 'E';
    return s;
}

std::string plainRecord(const ScaleReading& r) {
    const std::string weight =
        r.error ? std::string(9, '-') : number(r.weight, r.decimals, 9, ' ', false, '.');
    return weight + " kg\r\n";
}

DisplaySettings plainSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.lh = 4; // " kg" CR
    s.tp = decimals;
    return s;
}

std::string flagRecord(const ScaleReading& r) {
    const char status = r.error ? 'E' : r.stable ? 'S' : 'M';
    const std::string weight =
        r.error ? std::string(8, '-') : number(r.weight, r.decimals, 8, '0', false, ',');
    return std::string{status, ' '} + weight + '\r';
}

DisplaySettings flagSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\r';
    s.le = 2; // the status and a blank
    s.tp = decimals;
    s.nm = true;
    s.hk = 'E';
    return s;
}

const std::array<ScaleFormat, 4> kFormats = {{
    {"stgs", "status, gross, signed zero-padded weight and unit, comma-separated, CR LF",
     &stgsRecord, &stgsSettings, true},
    {"stx", "STX, two status bytes, weight and tare right-aligned in 8 places each, CR",
     &stxRecord, &stxSettings, true},
    {"plain", "the weight right-aligned in 9 places, a blank and the unit, CR LF", &plainRecord,
     &plainSettings, false},
    {"flag", "a status letter (E on error), a blank, the zero-padded weight with a decimal comma, CR",
     &flagRecord, &flagSettings, true},
}};

// A number of the text: [+-]digits[.digits]; its decimals counted.
std::optional<double> parseNumber(std::string_view text, int& decimals, WeightSequenceError& why) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    bool ok = i > intStart;
    decimals = 0;
    if (ok && i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        decimals = static_cast<int>(i - fracStart);
        ok = decimals > 0;
    }
    if (!ok || i != text.size()) {
        why = WeightSequenceError::NotANumber;
        return std::nullopt;
    }
    if (decimals > 4) {
        why = WeightSequenceError::TooManyDecimals;
        return std::nullopt;
    }
    const std::size_t start = text.front() == '+' ? 1 : 0;
    double v = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), v);
    return v;
}

} // namespace

std::span<const ScaleFormat> scaleFormats() {
    return kFormats;
}

const ScaleFormat* findScaleFormat(std::string_view name) {
    for (const ScaleFormat& f : kFormats)
        if (f.name == name)
            return &f;
    return nullptr;
}

bool weightFits(double weight, int decimals) {
    return std::llround(std::fabs(weight) * static_cast<double>(pow10(decimals))) < pow10(6);
}

std::optional<WeightSequence> WeightSequence::parse(std::string_view text, WeightSequenceError& why) {
    why = WeightSequenceError::None;
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string_view::npos ? colon : colon - start));
        if (colon == std::string_view::npos)
            break;
        start = colon + 1;
    }
    static constexpr std::array<std::pair<std::string_view, std::pair<Kind, std::size_t>>, 5>
        kinds = {{{"steady", {Kind::Steady, 1}},
                  {"ramp", {Kind::Ramp, 3}},
                  {"zero", {Kind::Zero, 0}},
                  {"error", {Kind::Error, 0}},
                  {"cycle", {Kind::Cycle, 0}}}};
    WeightSequence w;
    std::size_t count = 0;
    bool known = false;
    for (const auto& [name, kind] : kinds)
        if (parts[0] == name) {
            w.m_kind = kind.first;
            count = kind.second;
            known = true;
        }
    if (!known) {
        why = WeightSequenceError::UnknownKind;
        return std::nullopt;
    }
    if (parts.size() != count + 1) {
        why = WeightSequenceError::WrongCount;
        return std::nullopt;
    }
    std::array<double, 3> v{};
    if (count > 0)
        w.m_decimals = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int d = 0;
        const auto n = parseNumber(parts[i + 1], d, why);
        if (!n)
            return std::nullopt;
        v[i] = *n;
        w.m_decimals = std::max(w.m_decimals, d);
    }
    w.m_from = v[0];
    w.m_to = v[1];
    w.m_step = v[2];
    if (w.m_kind == Kind::Ramp && w.m_step <= 0) {
        why = WeightSequenceError::ZeroStep;
        return std::nullopt;
    }
    if (!weightFits(w.m_from, w.m_decimals) || !weightFits(w.m_to, w.m_decimals)) {
        why = WeightSequenceError::TooHeavy;
        return std::nullopt;
    }
    return w;
}

ScaleReading WeightSequence::at(std::uint64_t recordIndex) const {
    ScaleReading r;
    r.decimals = m_decimals;
    switch (m_kind) {
    case Kind::Steady:
        r.weight = m_from;
        break;
    case Kind::Zero:
        break;
    case Kind::Error:
        r.error = true;
        r.stable = false;
        break;
    case Kind::Ramp: {
        const double span = std::fabs(m_to - m_from);
        const auto steps = static_cast<std::uint64_t>(std::floor(span / m_step + 1e-9));
        const std::uint64_t k = recordIndex % (steps + 1);
        const double dir = m_to >= m_from ? 1 : -1;
        r.weight = k == steps ? m_to : m_from + dir * m_step * static_cast<double>(k);
        r.stable = k == steps;
        break;
    }
    case Kind::Cycle: {
        // steady 3, rising 4, zero 2, error 2, steady 1.
        static constexpr std::array<double, kCycleRecords> kWeights = {
            12.345, 12.345, 12.345, 23.456, 34.567, 45.678, 56.789, 0, 0, 0, 0, 56.789};
        const auto k = static_cast<std::size_t>(recordIndex % kCycleRecords);
        r.weight = kWeights[k];
        r.stable = k < 3 || k >= 7;
        r.error = k == 9 || k == 10;
        break;
    }
    }
    return r;
}

} // namespace lx40
