// One rule for every text a program prints to a terminal, whatever a file, a peer or an argument
// holds: control characters (C0, DEL, C1), the bidirectional embeddings and overrides
// (U+202A-U+202E) and isolates (U+2066-U+2069), and bytes that are not UTF-8 never reach the
// terminal raw. Pure functions, any thread.
#pragma once

#include <string>
#include <string_view>

namespace lx40 {

// Whether the character may not be printed as it is.
bool terminalUnsafe(char32_t c);

// The text with every such character written out: C0, DEL and stray bytes as \xHH, C1 and the
// bidirectional controls as \uHHHH (a backslash itself stays as it is).
std::string terminalSafe(std::string_view utf8);

} // namespace lx40
