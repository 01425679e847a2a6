// Whether this user may open a serial device, found without opening it: the device node's mode
// and group against this process (access(), getgroups()), and the programs that hold it (their
// /proc/<pid>/fd links; the far end of a pseudo terminal is no holder). Reads below a RootedFs. Any thread; nothing here fails: an unknown
// answers "may open" with an empty note.
#pragma once

#include "seriallink/AccessAdvice.h"
#include "seriallink/PortHolders.h"
#include "system/RootedFs.h"

#include <optional>
#include <string>

namespace lx40 {

// Whether this user may read and write the node at `outside` (a path on this system), and if
// not, what would help (AdviseRefusedNode); `shown` is the path named in the advice. Holders
// are not looked for. On Windows, which has no nodes to judge, nothing is known against it.
AccessAdvice AdviseNodeAccess(const std::string& outside, const std::string& shown);

class PortAccess {
public:
    explicit PortAccess(const RootedFs& fs);

    // The verdict as a kind and its arguments (AccessAdvice; MayOpen() says whether it may
    // open). devicePath is an inside path ("/dev/ttyUSB0"); mmCandidate: udev marked the port
    // for ModemManager, which probes a freshly plugged adapter for some seconds.
    AccessAdvice Check(const std::string& devicePath, bool mmCandidate = false);

private:
    const RootedFs& m_fs;
    std::optional<PortHolders> m_holders; // scanned at the first check that needs it
};

} // namespace lx40
