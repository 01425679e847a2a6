// Listens to a scale's line and proposes the display's line settings: it tries the baud rates of
// `bd` and the frames of `pr` a receiver can tell apart, scores what arrives (errors, printable
// share, a repeating record structure) and from the records proposes bd, pr, tm, kr, le, lh, tp,
// nm and, when an error state is heard, hk: the record settings under which the display's own
// reading shows the weight of the most records (RecordLayout), or "does not fit" when none do.
// It never sends; it ends within its bound, early when one candidate is clear. Results carry
// kinds and numbers, never prose: callers word them. How it decides: docs/scale.md.
#pragma once

#include "scaleline/RecordLayout.h"
#include "scaleline/UartLine.h"
#include "seriallink/CommError.h"
#include "settings/DisplaySettings.h"

#include <functional>
#include <span>
#include <string_view>
#include <string>
#include <vector>

namespace lx40 {

// What the analyser listens through: a real port, a pseudo terminal or the line model.
class LineListener {
public:
    virtual ~LineListener() = default;
    struct Heard {
        std::vector<UartByte> bytes;
        double seconds = 0;  // how long it listened
        CommError failure;   // ok() when it could listen; else why, as the serial link has it
    };
    // Sets the receiver to `setting`, drops what arrived before, returns what arrives in `seconds`.
    virtual Heard listen(const LineSetting& setting, double seconds) = 0;
    // Asked while a listen goes on with the bytes heard so far and the seconds listened so far;
    // true ends the listen there.
    using Enough = std::function<bool(std::span<const UartByte> bytes, double seconds)>;
    // listen(), ended early once `enough` says so: it is asked every few milliseconds of
    // listening, whether bytes came or not (after each read of a port, every 2 ms of the
    // model's line), and Heard::seconds is the time listened. By default it listens the whole
    // time and never asks.
    virtual Heard listenUntil(const LineSetting& setting, double seconds, const Enough& enough) {
        (void)enough;
        return listen(setting, seconds);
    }
    // False where the frame's data bits and parity cannot be set (a pseudo terminal, which stays
    // at 8 data bits without parity): frames are then told apart from the bytes alone, and those
    // shorter than 10 bits cannot be read (docs/scale.md).
    virtual bool setsDataBitsAndParity() const { return true; }
};

enum class AnalysisVerdict {
    Decided,        // a proposal
    Silent,         // nothing arrived at any setting
    Noise,          // bytes arrived but no setting gave records
    Changing,       // the line changed while listening (two settings each held for a while)
    ListenFailed,   // the listener could not listen (Heard::failure)
    Cancelled,
    OutOfTime,      // the bound ended before a setting stood out (maxSeconds too small)
    DoesNotFit,     // the line was read, but no record settings make the display show the
                    // weight (`noFit` says why, `records` what was heard)
    Overlong,       // no records: bytes came without a character that ends a record for longer
                    // than the display takes one (`unendedBytes` of them)
};

struct AnalysisOptions {
    // The bound on listening time: the listener's seconds (real time on a port, line time over
    // the model). Over the model a line of 7 or 8 data bits is decided within 45 s (300 baud),
    // 9600 8N1 in about 3 s; 300 baud with 5 or 6 data bits takes up to 58 s (docs/scale.md).
    double maxSeconds = 60;
    std::function<bool()> cancelled;   // asked between listens; may be empty
    std::function<void(const LineSetting& trying, double secondsSoFar)> progress; // may be empty
    // The error-state step: when above 0 and no error state was heard with the records, the
    // analyser tells `errorStep` (the user is asked to overload the scale or put it in error) and
    // listens on at the proposed setting for at most this many seconds, until an error state is
    // heard or `skipErrorStep` says so. Not counted in maxSeconds.
    double errorSeconds = 0;
    std::function<void()> errorStep;     // may be empty
    std::function<bool()> skipErrorStep; // asked between listens; may be empty
};

// The fields a proposal fills, as the settings file and the packet name them, in the order of
// the pages: bd, pr, tm, kr, le, lh, nm, tp, hk.
std::span<const std::string_view> proposedFieldKeys();

struct LineAnalysis {
    AnalysisVerdict verdict = AnalysisVerdict::Silent;
    CommError failure;                 // ListenFailed: the listener's reason
    std::size_t unendedBytes = 0;      // Overlong: the most printable characters heard in a
                                       // row (none ends a record), in a listen without line errors
    NoFitReason noFit = NoFitReason::None; // DoesNotFit: why no settings show the weight
    // Decided (and, for what was heard, DoesNotFit):
    LineSetting line;                  // baud and frame to set
    int bd = -1, pr = -1;              // their list indices
    std::vector<LineFrame> sameAtReceiver; // frames a receiver cannot tell from `line.frame`
    int tm = -1, kr = -1, le = 0, lh = 0, tp = 0, hk = -1; // hk -1: no error state seen
    bool nm = false;
    // "How sure": the share of the heard weight records that the display set by the proposal
    // shows as their weight; halved below 95 %, so a proposal that misreads one record in
    // twenty or more is below 0.5.
    double confidence = 0;
    std::size_t weightRecords = 0, readRight = 0, errorRecords = 0; // as RecordLayout counts
    bool errorStepHeard = false;       // the error-state step ran and heard one
    std::vector<std::string> records;  // records read at the proposed setting, as its frame reads them
    double secondsListened = 0;
    // The proposal applied to `base`: the fields of proposedFieldKeys(), hk only when heard.
    DisplaySettings apply(DisplaySettings base) const;
    // Whether the proposal fills the field `key` of proposedFieldKeys() (hk only when heard).
    bool proposes(std::string_view key) const;
};

LineAnalysis analyseLine(LineListener& listener, const AnalysisOptions& options = {});

} // namespace lx40
