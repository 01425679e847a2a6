// Windows has no device nodes to judge before opening: a port's access shows only when it is
// opened, so nothing is known against it here.
#include "seriallink/PortAccess.h"

namespace lx40 {

AccessAdvice AdviseNodeAccess(const std::string&, const std::string& shown) {
    AccessAdvice a;
    a.path = shown;
    return a;
}

} // namespace lx40
