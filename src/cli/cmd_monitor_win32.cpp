// lx40.exe has no `monitor`: it acts as the display on a pseudo terminal or a POSIX port.
#include "cli/DisplayCommands.h"

namespace lx40::cli {

std::span<const Command> platformCommands() {
    return {};
}

} // namespace lx40::cli
