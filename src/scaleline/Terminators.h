// How likely a byte ends a scale's records: LF (also after CR), CR, ETX, EOT, then the other
// control characters, then the rest. Lower is likelier. Pure; any thread.
#pragma once

namespace lx40 {

int terminatorRank(int c);

} // namespace lx40
