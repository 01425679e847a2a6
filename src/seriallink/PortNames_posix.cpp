// The port names of Linux: COMn through its alias or the built-in tty ranges, or a device path.
#include "seriallink/PortNames.h"

namespace lx40 {

ResolvedPort ResolvePort(std::string_view port, const PortAliases& aliases) {
    ResolvedPort r;
    // Leaves the path empty; callers that add details to r.error ignore the returned copy and
    // return r themselves.
    const auto fail = [&](PortNameFault fault) {
        r.error = CommError::BadPortName(port, fault);
        return r;
    };
    if (port.empty())
        return fail(PortNameFault::NoPort);
    if (port.front() == '/') {
        if (HasControlCharacter(port))
            return fail(PortNameFault::NotDevicePath);
        r.path = std::string(port);
        return r;
    }
    const auto n = ComNumberAnyCase(port);
    if (!n)
        return fail(PortNameFault::NotPortName);
    // Comes before the alias and the built-in ranges: with "COM5=relative/x" the alias is gone,
    // and COM5 would otherwise open /dev/ttyS4.
    if (const AliasProblem* problem = aliases.Broken(*n)) {
        fail(PortNameFault::BadAlias);
        r.error.alias = *problem;
        return r;
    }
    if (const PortAliases::Alias* alias = aliases.Find(*n)) {
        r.path = alias->path;
        return r;
    }
    if (auto device = DeviceForComNumber(*n)) {
        r.path = *device;
        return r;
    }
    // A valid number can still end here, such as COM200 without an alias, so the error carries the
    // number.
    fail(PortNameFault::Unmapped);
    r.error.comNumber = *n;
    return r;
}

} // namespace lx40
