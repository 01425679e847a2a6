// Which processes hold which devices open, read from /proc/<pid>/fd below a RootedFs (the live
// system or a fixture tree). The process that owns the master side of a pseudo terminal (its
// /proc/<pid>/fdinfo entry for /dev/ptmx shows the slave's tty-index) is that line's far end: it
// is no holder of /dev/pts/<n>, even when it keeps the slave open too. Processes whose fd folder
// cannot be read are not seen. A value built once by Scan; any thread.
#pragma once

#include "system/RootedFs.h"

#include <map>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lx40 {

struct PortHolder {
    pid_t pid = 0;
    std::string program; // /proc/<pid>/comm, "?" when unreadable
};

class PortHolders {
public:
    // Every /proc/<pid> below fs; the process `self` is left out (0 leaves out none). With
    // onlyDevice, only that device (and the master of its pseudo terminal) is recorded, which
    // spares reading the names of every process.
    static PortHolders Scan(const RootedFs& fs, pid_t self, const std::string* onlyDevice = nullptr);

    // The processes with devicePath open, the far end of a pseudo terminal left out, by pid.
    std::vector<PortHolder> Holders(const std::string& devicePath) const;
    // Every process with devicePath open, the far end included, by pid.
    std::vector<PortHolder> Openers(const std::string& devicePath) const;
    // Full scans only: a process named ModemManager runs.
    bool ModemManagerRuns() const { return m_modemManagerRuns; }

private:
    std::map<std::string, std::vector<PortHolder>> m_open; // device path -> processes
    std::map<int, std::set<pid_t>> m_masterOwners;        // pty index -> owners of its master
    bool m_modemManagerRuns = false;
};

// The number n of "/dev/pts/<n>", or -1.
int PtyIndexOf(const std::string& devicePath);

} // namespace lx40
