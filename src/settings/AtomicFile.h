// Whole-file replacement that never leaves a half-written file: the bytes go to a
// temporary file beside the target, are flushed to disk and renamed over it; a symbolic
// link is followed so that the link stays. Blocking; any thread. A failure names the step
// and carries the operating system's reason; the target is then unchanged.
#pragma once

#include "settings/IoResult.h"

#include <string>
#include <string_view>

namespace lx40 {

IoResult writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace lx40
