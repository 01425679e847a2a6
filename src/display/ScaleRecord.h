// How the display reads one record of the scale's indicator under its settings: where it ends,
// whether it counts, what is cut, how zeros, the decimal point and the error character are
// handled, and what its 5 or 6 character places then show. Pure functions, any thread.
#pragma once

#include "settings/DisplaySettings.h"

#include <string>
#include <string_view>

namespace lx40 {

// Character places of the font `bt`: 6 for the narrow font, 5 otherwise.
int displayPlaces(const DisplaySettings& s);

// Why a record does not count, as a kind and its arguments; Describe words it in English, the
// display window in its language.
enum class RecordFaultKind {
    None,
    NoTerminator, // not ended by the terminating character
    NoMandatory,  // no mandatory character in the record
    NothingLeft,  // nothing is left after cutting `front` and `back` characters
    OnlyBlanks,   // only blanks are left after cutting
    TooWide,      // `count` characters (`text`) do not fit in `places` places
    NoEndInBytes, // no terminating character in `count` bytes (a record without end)
};

struct RecordFault {
    RecordFaultKind kind = RecordFaultKind::None;
    int front = 0;    // NothingLeft: the characters cut from the front
    int back = 0;     // NothingLeft: and from the back
    int count = 0;    // TooWide: the characters left; NoEndInBytes: the bytes read
    int places = 0;   // TooWide: the places of the font
    std::string text; // TooWide: what was left, in UTF-8

    // "not ended by the terminating character", ...; empty for None.
    std::string Describe() const;
};

struct RecordReading {
    bool valid = false;         // the record counts (it held the mandatory character and fits)
    RecordFault fault;          // why it does not count
    bool error = false;         // it held the error character: the places show the error text
    std::string cells;          // exactly displayPlaces() characters (cp1250), ' ' for a dark place
    int dotAfter = -1;          // the decimal point stands after this place (0-based), -1 for none
    bool zero = false;          // a weight of 0
    bool twelveHundred = false; // a weight of exactly 1200 (the clock-setting weight)
    std::string shown() const;  // cells with the decimal point in place, e.g. " 12.34"
};

// `record` is one record up to and including its terminating character `tm` (bytes as they came
// on the line, code page 1250).
RecordReading readRecord(const DisplaySettings& s, std::string_view record);

} // namespace lx40
