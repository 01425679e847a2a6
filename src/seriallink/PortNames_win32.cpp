// The port names of Windows: the system names its devices itself (aliases do not apply), so a
// port name opens as its Win32 path.
#include "seriallink/PortNames.h"

namespace lx40 {

ResolvedPort ResolvePort(std::string_view port, const PortAliases&) {
    ResolvedPort r;
    if (port.empty())
        r.error = CommError::BadPortName(port, PortNameFault::NoPort);
    else if (HasControlCharacter(port))
        r.error = CommError::BadPortName(port, PortNameFault::NotDevicePath);
    else
        r.path = Win32DevicePath(port);
    return r;
}

} // namespace lx40
