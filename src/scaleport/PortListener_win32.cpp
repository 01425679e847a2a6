// Windows has no pseudo terminals, and its comm backend hands characters over without marking
// line errors (they are counted by the driver, not tied to a character).
#include "scaleport/PortListener.h"

namespace lx40 {

bool isPseudoTerminalDevice(const std::string&) {
    return false;
}

bool backendMarksLineErrors() {
    return false;
}

} // namespace lx40
