#include "seriallink/PortAccess.h"

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lx40 {

namespace {

bool IsNumber(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

bool InGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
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
    if (getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

} // namespace

PortAccess::PortAccess(const RootedFs& fs) : m_fs(fs) {}

void PortAccess::ScanHolders() {
    m_scanned = true;
    const bool live = m_fs.Root().empty();
    const std::string self = std::to_string(getpid());
    for (const std::string& pid : m_fs.List("/proc")) {
        if (!IsNumber(pid) || (live && pid == self))
            continue;
        const std::string comm = m_fs.ReadAttribute("/proc/" + pid + "/comm").value_or("?");
        if (comm == "ModemManager")
            m_modemManagerRuns = true;
        for (const std::string& fd : m_fs.List("/proc/" + pid + "/fd")) {
            const auto target = m_fs.ReadLinkText("/proc/" + pid + "/fd/" + fd);
            if (target && !target->empty() && target->front() == '/' && !m_holders.count(*target))
                m_holders[*target] = comm + " (pid " + pid + ")";
        }
    }
}

PortAccessVerdict PortAccess::Check(const std::string& devicePath, bool mmCandidate) {
    PortAccessVerdict v;
    const std::string outside = m_fs.Outside(devicePath);
    struct stat st {};
    if (::stat(outside.c_str(), &st) != 0) {
        v.mayOpen = false;
        v.note = "no device node " + devicePath;
        return v;
    }
    if (::access(outside.c_str(), R_OK | W_OK) != 0) {
        const int err = errno;
        v.mayOpen = false;
        if (err == EACCES && !InGroup(st.st_gid)) {
            const std::string group = GroupName(st.st_gid);
            v.note = "no permission: the port belongs to group " + group + " (sudo usermod -aG " +
                     group + " $USER, then log in again)";
        } else {
            v.note = std::string("no permission: ") + std::strerror(err);
        }
        return v;
    }
    if (!m_scanned)
        ScanHolders();
    if (auto holder = m_holders.find(devicePath); holder != m_holders.end()) {
        v.mayOpen = false;
        v.note = "in use by " + holder->second;
        if (holder->second.rfind("ModemManager", 0) == 0 || holder->second.rfind("brltty", 0) == 0)
            v.note += ", which probes new serial adapters (wait a moment, or remove it)";
        return v;
    }
    if (mmCandidate && m_modemManagerRuns)
        v.note = "ModemManager may probe this port for a few seconds after it appears";
    return v;
}

} // namespace lx40
