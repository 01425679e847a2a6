/*
 * Judges whether a device can be opened, without opening it, and words the answer as a note. Check
 * goes from cheap to costly: the node exists, its permissions allow reading and writing, no other
 * process holds it. The first obstacle ends the check, and the process scan is kept for later
 * calls.
 */
#include "seriallink/PortAccess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lx40 {

namespace {

bool InGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
    // Covers both a failed call and a process without supplementary groups.
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    return false;
}

std::string GroupName(gid_t gid) {
    struct group g {};
    struct group* found = nullptr;
    std::vector<char> buf(16384);
    // A group without an entry, or a failed lookup, is shown by its number.
    if (getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

} // namespace

PortAccess::PortAccess(const RootedFs& fs) : m_fs(fs) {}

PortAccessVerdict PortAccess::Check(const std::string& devicePath, bool mmCandidate) {
    PortAccessVerdict v;
    // An empty root means the running system; otherwise paths lie below another tree.
    const bool live = m_fs.Root().empty();
    const std::string outside = m_fs.Outside(devicePath);
    struct stat st {};
    if (::stat(outside.c_str(), &st) != 0) {
        v.mayOpen = false;
        v.note = "no device node " + devicePath;
        return v;
    }
    if (::access(outside.c_str(), R_OK | W_OK) != 0) {
        // Saved at once, because the group lookups below may change errno.
        const int err = errno;
        v.mayOpen = false;
        // Joining the group is suggested only to a process outside it; a member gets the system's
        // text instead.
        if (err == EACCES && !InGroup(st.st_gid)) {
            const std::string group = GroupName(st.st_gid);
            v.note = "no permission: the port belongs to group " + group + " (sudo usermod -aG " +
                     group + " $USER, then log in again)";
        } else {
            v.note = std::string("no permission: ") + std::strerror(err);
        }
        return v;
    }
    // Scanned once per object, so later checks see the holders of that moment. On the live system
    // this process is left out.
    if (!m_holders)
        m_holders = PortHolders::Scan(m_fs, live ? getpid() : 0);
    // /proc names a device by its real path (a by-id link resolves to /dev/ttyUSB0).
    std::string device = devicePath;
    // Under another root realpath would resolve against the running system, so the path stays as
    // given.
    if (live) {
        if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
            device = real;
            std::free(real);
        }
    }
    if (const auto holders = m_holders->Holders(device); !holders.empty()) {
        const PortHolder& h = holders.front();
        v.mayOpen = false;
        v.note = "in use by " + h.program + " (pid " + std::to_string(h.pid) + ")";
        if (h.program == "ModemManager" || h.program == "brltty")
            v.note += ", which probes new serial adapters (wait a moment, or remove it)";
        return v;
    }
    // Only a warning: mayOpen is left as it was.
    if (mmCandidate && m_holders->ModemManagerRuns())
        v.note = "ModemManager may probe this port for a few seconds after it appears";
    return v;
}

} // namespace lx40
