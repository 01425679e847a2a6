// A port alias entry that was skipped: where it came from, the entry as written and what is
// wrong with it, as fields (Describe words them in English; a window words them itself).
// A plain value; any thread.
#pragma once

#include <string>

namespace lx40 {

enum class AliasFault {
    NotAssignment,   // no "=": not COMn=/path
    NotPortName,     // the name before "=" is no port name COM1..COM256
    NotAbsolutePath, // the path is empty, relative or holds a control character
};

struct AliasProblem {
    std::string source; // "LX40_PORTS" or the alias file's path
    std::string entry;  // the entry as written (trimmed)
    AliasFault fault = AliasFault::NotAssignment;

    // "<source>: <what is wrong>: <entry>"
    std::string Describe() const;
};

} // namespace lx40
