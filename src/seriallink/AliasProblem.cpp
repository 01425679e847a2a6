/*
 * Words a skipped alias entry as one line, with the reason chosen by its fault.
 */
#include "seriallink/AliasProblem.h"

namespace lx40 {

std::string AliasProblem::Describe() const {
    const char* why = "";
    switch (fault) {
    case AliasFault::NotAssignment:
        why = "not COMn=/path";
        break;
    case AliasFault::NotPortName:
        why = "not a port name COM1..COM256";
        break;
    case AliasFault::NotAbsolutePath:
        why = "not an absolute device path";
        break;
    }
    // For example "LX40_PORTS: not a port name COM1..COM256: COM0=/dev/ttyS0".
    return source + ": " + why + ": " + entry;
}

} // namespace lx40
