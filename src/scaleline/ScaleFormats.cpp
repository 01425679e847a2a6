#include "scaleline/ScaleFormats.h"

#include "display/ScaleRecord.h"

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

// The weight's digits without a point, zero-padded to `width` (the point implied by `decimals`).
std::string impliedPoint(double weight, int decimals, std::size_t width) {
    std::string digits =
        std::to_string(std::llround(std::fabs(weight) * static_cast<double>(pow10(decimals))));
    return std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits;
}

// STX, three status bytes, six weight digits, six tare digits (points implied), CR. The status
// bytes are bit fields with bit 5 set: the first holds the point's place and the count-by, the
// second gross or net, sign, out of range, motion and the unit, the third further flags. The
// second's values are digits ('0' steady, '8' moving, '4' out of range), so no error character
// tells the error state: dashes stand in the weight's places, and the display keeps its weight.
std::string statusBytesRecord(const ScaleReading& r) {
    const char swa = static_cast<char>(0x28 | std::min(r.decimals + 2, 7));
    const char swb = static_cast<char>(0x30 | (r.error ? 0x04 : 0) | (r.stable ? 0 : 0x08) |
                                       (r.weight < 0 ? 0x02 : 0));
    std::string s{kStx, swa, swb, ' '};
    s += r.error ? std::string(6, '-') : impliedPoint(r.weight, r.decimals, 6);
    s += impliedPoint(r.tare, r.decimals, 6);
    return s + '\r';
}

DisplaySettings statusBytesSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\r';
    s.le = 4; // STX and the three status bytes
    s.lh = 6; // the tare
    s.tp = decimals;
    s.nm = true;
    return s;
}

// The same with a check byte after the CR: the two's complement of the sum of the bytes from
// STX to CR, 7 bits. Split at CR, each record begins with the check byte of the one before.
std::string statusBytesCheckRecord(const ScaleReading& r) {
    std::string s = statusBytesRecord(r);
    unsigned sum = 0;
    for (char c : s)
        sum += static_cast<unsigned char>(c);
    return s + static_cast<char>((0x100 - (sum & 0xFF)) & 0x7F);
}

DisplaySettings statusBytesCheckSettings(int decimals) {
    DisplaySettings s = statusBytesSettings(decimals);
    s.le = 5; // the check byte of the record before, STX and the three status bytes
    return s;
}

// A six-character identification (G gross, N net), the sign, the weight right-aligned in 8
// places, a blank, the unit in 3 places, CR LF; on overload "Stat" and "H" in the weight's
// places.
std::string identRecord(const ScaleReading& r) {
    if (r.error)
        return "Stat     H         \r\n";
    std::string s = r.tare > 0 ? "N     " : "G     ";
    s += r.weight < 0 ? '-' : '+';
    s += number(std::fabs(r.weight), r.decimals, 8, ' ', false, '.');
    return s + " kg \r\n";
}

DisplaySettings identSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.le = 7; // the identification and the sign, blanks away from the digits
    s.lh = 5; // blank, unit, CR
    s.tp = decimals;
    s.hk = 'S'; // "Stat"; no weight record holds it
    return s;
}

// "S", a blank, the status (S steady, D moving), a blank, the weight right-aligned in 10 places
// with its sign, a blank, the unit, CR LF; on overload the short record "S +".
std::string commandReplyRecord(const ScaleReading& r) {
    if (r.error)
        return "S +\r\n";
    return std::string("S ") + (r.stable ? 'S' : 'D') + ' ' +
           number(r.weight, r.decimals, 10, ' ', false, '.') + " kg\r\n";
}

DisplaySettings commandReplySettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.le = 4;
    s.lh = 4; // blank, unit, CR
    s.tp = decimals;
    s.hk = '+';
    return s;
}

// The weight right-aligned in 9 places with its sign, a blank, the unit, a blank, G or N, a
// blank, "?" while moving, CR LF; dashes in the weight's places on an error.
std::string motionMarkRecord(const ScaleReading& r) {
    const std::string weight =
        r.error ? std::string(9, '-') : number(r.weight, r.decimals, 9, ' ', false, '.');
    return weight + " kg " + (r.tare > 0 ? 'N' : 'G') + ' ' + (r.stable || r.error ? ' ' : '?') +
           "\r\n";
}

DisplaySettings motionMarkSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.lh = 8; // " kg G ?" and CR
    s.tp = decimals;
    return s;
}

// STX, the sign (blank or '-'), the weight right-aligned in 7 places, the unit, G or N, the
// status (S steady, M moving, O overload), ETX; dashes in the weight's places on overload.
std::string etxRecord(const ScaleReading& r) {
    std::string s(1, kStx);
    s += r.weight < 0 && !r.error ? '-' : ' ';
    s += r.error ? std::string(7, '-') : number(std::fabs(r.weight), r.decimals, 7, ' ', false, '.');
    s += "kg";
    s += r.tare > 0 ? 'N' : 'G';
    s += r.error ? 'O' : r.stable ? 'S' : 'M';
    return s + '\x03';
}

DisplaySettings etxSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = 3;
    s.le = 2; // STX and the sign
    s.lh = 4; // unit, G or N, status
    s.tp = decimals;
    s.hk = 'O';
    return s;
}

// The signed zero-padded weight in 9 places, the unit, two hexadecimal characters of a check
// (the exclusive or of the bytes before it), CR LF; "OVERLOAD " in the weight's places.
std::string hexCheckRecord(const ScaleReading& r) {
    std::string s = r.error ? "OVERLOAD " : number(r.weight, r.decimals, 9, '0', true, '.');
    s += "kg";
    unsigned x = 0;
    for (char c : s)
        x ^= static_cast<unsigned char>(c);
    static constexpr char kHex[] = "0123456789ABCDEF";
    return s + kHex[(x >> 4) & 0xF] + kHex[x & 0xF] + "\r\n";
}

DisplaySettings hexCheckSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.lh = 5; // unit, check, CR
    s.tp = decimals;
    s.nm = true;
    s.hk = 'O';
    return s;
}

// Two lines a reading: "G", the gross weight right-aligned in 9 places, " kg", CR LF; then "T",
// the tare the same way. On overload the gross line reads "G OVERLOAD kg".
std::string grossTareRecord(const ScaleReading& r) {
    const std::string gross = r.error ? " OVERLOAD" : number(r.weight, r.decimals, 9, ' ', false, '.');
    return "G" + gross + " kg\r\nT" + number(r.tare, r.decimals, 9, ' ', false, '.') + " kg\r\n";
}

DisplaySettings grossTareSettings(int decimals) {
    DisplaySettings s;
    s.tm = '\n';
    s.kr = 'G'; // the gross line only
    s.le = 1;
    s.lh = 4;
    s.tp = decimals;
    s.hk = 'O';
    return s;
}

// The weight as written, without padding, a blank, the unit, CR LF: records of several lengths.
// "Overload" on overload.
std::string unpaddedRecord(const ScaleReading& r) {
    if (r.error)
        return "Overload\r\n";
    return number(r.weight, r.decimals, 0, ' ', false, '.') + " kg\r\n";
}

DisplaySettings unpaddedSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.lh = 4;
    s.tp = decimals;
    s.hk = 'O';
    return s;
}

// The status (ST, US), a comma, the signed zero-padded weight in 9 places, the unit, CR LF; on
// overload "OL,+9999999E+19".
std::string overloadExponentRecord(const ScaleReading& r) {
    if (r.error)
        return "OL,+9999999E+19\r\n";
    return std::string(r.stable ? "ST," : "US,") + number(r.weight, r.decimals, 9, '0', true, '.') +
           " kg\r\n";
}

DisplaySettings overloadExponentSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '\n';
    s.le = 3;
    s.lh = 4;
    s.tp = decimals;
    s.nm = true;
    s.hk = 'O';
    return s;
}

// "=" and the zero-padded weight in 8 places with its digits in reverse order, last digit
// first ("=543.2100" for 12.345): no settings turn them round.
std::string reversedRecord(const ScaleReading& r) {
    const std::string w = r.error ? std::string(8, '9') : number(r.weight, r.decimals, 8, '0', false, '.');
    return "=" + std::string(w.rbegin(), w.rend());
}

DisplaySettings reversedSettings(int decimals) {
    DisplaySettings s;
    s.tm = s.kr = '=';
    s.tp = decimals;
    return s;
}

// STX, the weight (its digits as a number without point) in four characters of 6 bits each,
// most significant first, each 0x40 plus its bits; the status (S, M, E), ETX. No digits: no
// settings show it.
std::string sixBitRecord(const ScaleReading& r) {
    const auto v = static_cast<std::uint32_t>(
        r.error ? 0 : std::llround(std::fabs(r.weight) * static_cast<double>(pow10(r.decimals))));
    std::string s(1, kStx);
    for (int shift = 18; shift >= 0; shift -= 6)
        s += static_cast<char>(0x40 | ((v >> shift) & 0x3F));
    s += r.error ? 'E' : r.stable ? 'S' : 'M';
    return s + '\x03';
}

DisplaySettings sixBitSettings(int) {
    DisplaySettings s;
    s.tm = s.kr = 3;
    s.hk = 'E';
    return s;
}

const std::array<ScaleFormat, 16> kFormats = {{
    {"stgs", "status, gross, signed zero-padded weight and unit, comma-separated, CR LF",
     &stgsRecord, &stgsSettings, true},
    {"stx", "STX, two status bytes, weight and tare right-aligned in 8 places each, CR",
     &stxRecord, &stxSettings, true},
    {"plain", "the weight right-aligned in 9 places, a blank and the unit, CR LF", &plainRecord,
     &plainSettings, false},
    {"flag", "a status letter (E on error), a blank, the zero-padded weight with a decimal comma, CR",
     &flagRecord, &flagSettings, true},
    {"status3", "STX, three status bytes, weight, tare (6 digits each, point implied), CR",
     &statusBytesRecord, &statusBytesSettings, false, true, false},
    {"status3-check", "STX, three status bytes, weight, tare, CR, check byte",
     &statusBytesCheckRecord, &statusBytesCheckSettings, false, true, false},
    {"ident", "identification in 6 places, sign, weight right-aligned in 8, unit, CR LF",
     &identRecord, &identSettings, true},
    {"reply", "S, status letter, weight right-aligned in 10 with its sign, unit, CR LF; S + on "
              "overload",
     &commandReplyRecord, &commandReplySettings, true},
    {"motion", "weight right-aligned in 9, unit, G or N, ? while moving, CR LF", &motionMarkRecord,
     &motionMarkSettings, false},
    {"etx", "STX, sign, weight right-aligned in 7, unit, G or N, status letter, ETX", &etxRecord,
     &etxSettings, true},
    {"hexcheck", "signed zero-padded weight, unit, two hexadecimal check characters, CR LF",
     &hexCheckRecord, &hexCheckSettings, true},
    {"grosstare", "a gross line and a tare line in turn, each a letter, weight, unit, CR LF",
     &grossTareRecord, &grossTareSettings, true},
    {"unpadded", "the weight without padding, a blank and the unit, CR LF (several lengths)",
     &unpaddedRecord, &unpaddedSettings, true},
    {"olexp", "status, comma, signed zero-padded weight, unit, CR LF; OL,+9999999E+19 on overload",
     &overloadExponentRecord, &overloadExponentSettings, true},
    {"reversed", "=, the zero-padded weight with its digits in reverse order (no settings show it)",
     &reversedRecord, &reversedSettings, false, false},
    {"sixbit", "STX, the weight in four 6-bit characters, status letter, ETX (no settings show it)",
     &sixBitRecord, &sixBitSettings, false, false, false},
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

namespace {

// The weight's digits as shown, where the point is the installer's to set: "0" for " 0000".
std::string withoutLeadingZeros(const std::string& cells) {
    std::string t = cells.substr(std::min(cells.size(), cells.find_first_not_of(' ')));
    const std::size_t sign = !t.empty() && t[0] == '-' ? 1 : 0;
    const std::size_t first = t.find_first_not_of('0', sign);
    t.erase(sign, (first == std::string::npos ? t.size() : first) - sign);
    return t.size() == sign ? t + "0" : t;
}

} // namespace

double shownRightShare(const ScaleFormat& format, const DisplaySettings& settings,
                       const WeightSequence& weights, int readings) {
    if (!format.showable)
        return 0;
    std::string line;
    for (int i = 0; i < readings; ++i)
        line += format.record(weights.at(static_cast<std::uint64_t>(i)));
    // What the display shows of each record it takes, in turn; the stretch before the first
    // terminator is a record cut by the start.
    const auto shownBy = [&](const DisplaySettings& s) {
        std::vector<std::string> out;
        const char tm = static_cast<char>(s.tm);
        std::size_t from = line.find(tm);
        while (from != std::string::npos) {
            const std::size_t at = line.find(tm, from + 1);
            if (at == std::string::npos)
                break;
            const RecordReading r = readRecord(s, std::string_view(line).substr(from + 1, at - from));
            if (r.valid) // else the display passes it by
                out.push_back(r.error ? std::string("\x01error")
                              : format.writesPoint ? r.shown()
                                                   : withoutLeadingZeros(r.cells));
            from = at;
        }
        return out;
    };
    const std::vector<std::string> own = shownBy(format.displaySettings(weights.decimals()));
    const std::vector<std::string> got = shownBy(settings);
    if (own.empty())
        return 0;
    std::size_t right = 0;
    for (std::size_t i = 0; i < std::min(own.size(), got.size()); ++i)
        right += own[i] == got[i];
    return static_cast<double>(right) / static_cast<double>(own.size());
}

} // namespace lx40
