// Windows has no pseudo terminals: there is no far end to read or write.
#include "scaleport/ScaleTerminal.h"

namespace lx40 {

std::optional<ListenerLine> listenerLine(const PseudoTerminal&) {
    return std::nullopt;
}

std::size_t writeToListener(PseudoTerminal&, std::string_view) {
    return 0;
}

} // namespace lx40
