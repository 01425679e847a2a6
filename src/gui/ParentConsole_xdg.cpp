#include "gui/ParentConsole.h"

namespace lx40 {

void reachParentConsole(std::FILE*) {}

} // namespace lx40
