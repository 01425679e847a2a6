// A LineListener over the line model: a virtual scale sending one format at one setting, heard
// by a receiver at whatever setting the analyser asks for, in line time (no waiting). For the
// analyser's tests, the bench and the windows' tests.
#pragma once

#include "scaleline/LineAnalyser.h"
#include "scaleline/ScaleFormats.h"

namespace lx40 {

class ModelListener : public LineListener {
public:
    ModelListener(LineSetting sender, const ScaleFormat& format, WeightSequence weights,
                  double gapSeconds = 0.05);
    Heard listen(const LineSetting& setting, double seconds) override;
    // ... (e.g. a silent line, noise, a change of setting after N seconds: for the edge cases)
};

} // namespace lx40
