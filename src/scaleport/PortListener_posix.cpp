#include "scaleport/PortListener.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lx40 {

bool isPseudoTerminalDevice(const std::string& devicePath) {
    struct stat st {};
    if (::stat(devicePath.c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
        return false;
    // Unix 98 pseudo terminal slaves (majors 136-143) and the old BSD ones (major 3).
    const unsigned m = major(st.st_rdev);
    return (m >= 136 && m <= 143) || m == 3;
}

bool backendMarksLineErrors() {
    return true;
}

} // namespace lx40
