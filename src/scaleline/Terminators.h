// Which bytes may end a scale's records. Pure; any thread.
#pragma once

namespace lx40 {

// How likely `c` ends a scale's records: LF (also after CR), CR, ETX, EOT, then the other
// control characters, then the rest. Lower is likelier.
int terminatorRank(int c);

// A decimal digit, '0' to '9'.
bool isDigit(int c);

// Characters that stand inside a number or its padding (digits, signs, '.', ',', blank): never a
// terminator while another character splits the line.
bool partOfNumber(int c);

} // namespace lx40
