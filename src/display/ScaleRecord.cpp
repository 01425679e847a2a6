/*
 * Turns one record from a scale into the characters a five- or six-place display shows, or into
 * the fault that prevents it. readRecord checks the terminating and mandatory characters, lets the
 * error character override the weight, then cuts the text, adjusts its zeros and tests its width.
 * The order matters, as each step works on what the one before left, and the first failure returns
 * through notValid.
 */
#include "display/ScaleRecord.h"

#include "display/DisplayCells.h"
#include "settings/Cp1250.h"

namespace lx40 {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

RecordReading notValid(RecordFault fault) {
    RecordReading r;
    r.fault = std::move(fault);
    return r;
}

RecordReading notValid(RecordFaultKind kind) {
    RecordFault fault;
    fault.kind = kind;
    return notValid(std::move(fault));
}

} // namespace

std::string RecordFault::Describe() const {
    switch (kind) {
    case RecordFaultKind::None:
        return {};
    case RecordFaultKind::NoTerminator:
        return "not ended by the terminating character";
    case RecordFaultKind::NoMandatory:
        return "no mandatory character in the record";
    case RecordFaultKind::NothingLeft:
        return "nothing is left after cutting " + std::to_string(front) +
               " characters from the front and " + std::to_string(back) + " from the back";
    case RecordFaultKind::OnlyBlanks:
        return "only blanks are left after cutting";
    case RecordFaultKind::TooWide:
        return std::to_string(count) + " characters (\"" + text + "\") do not fit in " +
               std::to_string(places) + " places";
    case RecordFaultKind::NoEndInBytes:
        return "no terminating character in " + std::to_string(count) + " bytes";
    }
    return {};
}

int displayPlaces(const DisplaySettings& s) {
    // Any bt other than 2 gives five places.
    return s.bt == 2 ? 6 : 5;
}

std::string RecordReading::shown() const {
    return withDecimalPoint(cells, dotAfter);
}

RecordReading readRecord(const DisplaySettings& s, std::string_view record) {
    const int places = displayPlaces(s);
    // Cast to unsigned so that a terminator from 0x80 up compares as 128 to 255, not as a negative
    // number.
    if (record.empty() || static_cast<unsigned char>(record.back()) != s.tm)
        return notValid(RecordFaultKind::NoTerminator);
    // The mandatory character may be the terminating one itself (the usual setting).
    if (s.kr < 0 || record.find(static_cast<char>(s.kr)) == std::string_view::npos)
        return notValid(RecordFaultKind::NoMandatory);

    // Searched in the whole record before cutting, so the error character counts even where le or
    // lh would remove it. Such a reading is valid, with error set.
    if (s.hk >= 0 && record.find(static_cast<char>(s.hk)) != std::string_view::npos) {
        RecordReading r;
        r.valid = true;
        r.error = true;
        // Kept in a local because the view taken below points into its bytes.
        auto ht = utf8ToCp1250(s.ht);
        r.cells =
            rightAligned(ht.ok() ? std::string_view(ht.bytes).substr(0, static_cast<std::size_t>(places))
                            : std::string_view("ERROR"),
                         places);
        return r;
    }

    std::string_view text = record.substr(0, record.size() - 1);
    const auto front = static_cast<std::size_t>(std::max(0, s.le));
    const auto back = static_cast<std::size_t>(std::max(0, s.lh));
    // Also keeps the subtraction below from wrapping: "12" with one character cut at each end
    // leaves nothing.
    if (front + back >= text.size()) {
        RecordFault fault;
        fault.kind = RecordFaultKind::NothingLeft;
        fault.front = static_cast<int>(front);
        fault.back = static_cast<int>(back);
        return notValid(std::move(fault));
    }
    text = text.substr(front, text.size() - front - back);

    // Blanks at either end carry nothing; a point or comma of the scale gives way to tp.
    std::string t;
    for (char c : text)
        if (c != '.' && c != ',')
            t += c;
    while (!t.empty() && t.front() == ' ')
        t.erase(t.begin());
    while (!t.empty() && t.back() == ' ')
        t.pop_back();
    if (t.empty())
        return notValid(RecordFaultKind::OnlyBlanks);

    // The number: an optional sign, then digits to the end.
    const std::size_t signLen = (t[0] == '-' || t[0] == '+') ? 1 : 0;
    std::string sign = t.substr(0, signLen);
    std::string digits = t.substr(signLen);
    // A lone sign or a letter makes the text non-numeric: it is shown without changes to its zeros
    // and without a point.
    bool numeric = !digits.empty();
    for (char c : digits)
        numeric = numeric && isDigit(c);
    const int tp = std::max(0, s.tp);
    if (numeric) {
        if (sign == "+")
            sign.clear();
        if (s.nm) {
            // Keeps tp decimals and one digit before them: with tp 1, "000120" becomes "120",
            // shown as 12.0.
            const std::size_t keep = static_cast<std::size_t>(tp) + 1;
            std::size_t z = 0;
            while (z < digits.size() && digits.size() - z > keep && digits[z] == '0')
                ++z;
            digits.erase(0, z);
        }
        // With tp 2, "5" becomes "005", so that 0.05 can be shown.
        if (digits.size() < static_cast<std::size_t>(tp) + 1 && tp > 0)
            digits.insert(0, static_cast<std::size_t>(tp) + 1 - digits.size(), '0');
        t = sign + digits;
    }

    // Tested after zeros are removed or added. A minus takes a place, so "-12345" needs six.
    if (t.size() > static_cast<std::size_t>(places)) {
        RecordFault fault;
        fault.kind = RecordFaultKind::TooWide;
        fault.count = static_cast<int>(t.size());
        fault.places = places;
        fault.text = cp1250ToUtf8(t);
        return notValid(std::move(fault));
    }

    RecordReading r;
    r.valid = true;
    r.cells = rightAligned(t, places);
    // The zeros added above and the width check keep dotAfter from going negative: 5 places with
    // tp 2 give 2, the third place.
    if (tp > 0 && numeric)
        r.dotAfter = places - 1 - tp;
    if (numeric) {
        r.zero = digits.find_first_not_of('0') == std::string::npos;
        const std::size_t first = digits.find_first_not_of('0');
        // The decimals must be zero too: with tp 1, "12000" counts, being 1200.0, while "-12000"
        // does not.
        r.twelveHundred =
            first != std::string::npos && sign.empty() &&
            digits.substr(first) == "1200" + std::string(static_cast<std::size_t>(tp), '0');
    }
    return r;
}

} // namespace lx40
