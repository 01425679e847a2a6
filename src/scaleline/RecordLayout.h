// The record part of a proposal: from the bytes heard at the line's setting, the settings of the
// record fields (tm, kr, le, lh, tp, nm, hk) under which the display's own reading (readRecord)
// shows the weight of the most weight records, judged record by record; or why no settings show
// it. Error states are records that repeat and do not read as a weight (or read all 9s); hk is
// a character every one of them holds and no weight record does. Pure functions, any thread.
#pragma once

#include "settings/DisplaySettings.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

// Why no settings make the display show the weight of the records.
enum class NoFitReason {
    None,
    NoRecords,      // no character the display can end a record with splits the line into records
    NoDigits,       // the records hold no digits: the weight is not sent as text
    ReversedDigits, // the weight's padding zeros stand at its end: its digits come in reverse order
    TooWide,        // the weight has more digits than the display's places
    NotRead,        // no settings read most weight records as their weight
};

struct RecordLayout {
    int tm = -1, kr = -1, le = 0, lh = 0, tp = 0, hk = -1; // hk -1: no error state heard
    bool nm = false;
    std::size_t weightRecords = 0; // records that carry a weight (of the record type kr selects)
    std::size_t readRight = 0;     // of them, those the display shows as their weight
    std::size_t errorRecords = 0;  // records of an error state
    NoFitReason noFit = NoFitReason::None;
    std::vector<std::string> records; // the whole records as the line is split at tm, in order

    bool fits() const { return noFit == NoFitReason::None; }
    // Share of the weight records the display shows as their weight; 0 without any.
    double readShare() const;
};

// `bytes`: what the line carried at its setting, as the frame's data bits (a stretch of a
// continuous line: the first and last records may be cut). `places`: the display's places.
// `lastBeforeRest`: the character that stands last before the line rests between records, -1
// where not known; it is the likeliest terminator (a record whose terminator stands first, as
// in "<CR>  12.345 kg", ends there, not one record later).
RecordLayout proposeRecordLayout(std::string_view bytes, int places = 5, int lastBeforeRest = -1);

// What the display shows of a record's weight as a person writes it ("-12.345", "0.000"): the
// sign when negative, the whole part without leading zeros, the decimals as sent. `number` is a
// number of a record (digits, at most one point or comma, a sign before).
std::string weightAsShown(std::string_view number);

} // namespace lx40
