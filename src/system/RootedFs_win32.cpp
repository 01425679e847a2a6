// The file tree on Windows: there is no device tree to read below another root.
#include "system/RootedFs.h"

namespace lx40 {

std::string SystemRoot() {
    return "/";
}

} // namespace lx40
