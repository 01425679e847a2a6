// Listens to a scale's line and proposes the display's line settings: it tries the baud rates of
// `bd` and the frames of `pr` a receiver can tell apart, scores what arrives (errors, printable
// share, a repeating record structure) and from the records proposes bd, pr, tm, kr, le, lh, tp,
// nm and, when an error state is seen, hk. It never sends; it ends within its bound, early when
// one candidate is clear. Results carry kinds and numbers, never prose: callers word them. How
// it decides: docs/scale.md.
#pragma once

#include "scaleline/UartLine.h"
#include "settings/DisplaySettings.h"

#include <functional>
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
        std::string failure; // empty when it could listen; else the system's reason
    };
    // Sets the receiver to `setting`, drops what arrived before, returns what arrives in `seconds`.
    virtual Heard listen(const LineSetting& setting, double seconds) = 0;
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
};

struct AnalysisOptions {
    // The bound on listening time: the listener's seconds (real time on a port, line time over
    // the model). Over the model a line of 7 or 8 data bits is decided within 45 s (300 baud),
    // 9600 8N1 in about 3 s; 300 baud with 5 or 6 data bits takes up to 58 s (docs/scale.md).
    double maxSeconds = 60;
    std::function<bool()> cancelled;   // asked between listens; may be empty
    std::function<void(const LineSetting& trying, double secondsSoFar)> progress; // may be empty
};

struct LineAnalysis {
    AnalysisVerdict verdict = AnalysisVerdict::Silent;
    std::string failure;               // ListenFailed: the listener's reason
    // Decided only:
    LineSetting line;                  // baud and frame to set
    int bd = -1, pr = -1;              // their list indices
    std::vector<LineFrame> sameAtReceiver; // frames a receiver cannot tell from `line.frame`
    int tm = -1, kr = -1, le = 0, lh = 0, tp = 0, hk = -1; // hk -1: no error state seen
    bool nm = false;
    double confidence = 0;             // 0..1
    std::vector<std::string> records;  // records read at the proposed setting, as its frame reads them
    double secondsListened = 0;
    // The proposal applied to `base`: bd, pr, tm, kr, le, lh, tp, nm and hk (when seen).
    DisplaySettings apply(DisplaySettings base) const;
};

LineAnalysis analyseLine(LineListener& listener, const AnalysisOptions& options = {});

} // namespace lx40
