/*
 * Judges access to a device node and returns the result as a kind with its arguments.
 * AdviseNodeAccess looks at the node alone and gathers owner, group and mode when permission is
 * refused. PortAccess::Check calls it first and goes on to the programs holding the port only if
 * the node raises no objection. The process scan is made once per object and shared by its later
 * checks.
 */
#include "seriallink/PortAccess.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lx40 {

namespace {

// Compares the effective group first, since getgroups need not list it.
bool InGroup(gid_t gid) {
    if (getegid() == gid)
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(n));
    // A failure gives -1, so the loop does not run and the answer is false.
    const int got = getgroups(n, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<std::size_t>(i)] == gid)
            return true;
    return false;
}

// Falls back to the number in decimal when the group has no entry or the lookup fails.
std::string GroupName(gid_t gid) {
    struct group g {};
    struct group* found = nullptr;
    std::vector<char> buf(16384);
    if (getgrgid_r(gid, &g, buf.data(), buf.size(), &found) == 0 && found)
        return found->gr_name;
    return std::to_string(gid);
}

std::string UserName(uid_t uid) {
    struct passwd p {};
    struct passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(uid, &p, buf.data(), buf.size(), &found) == 0 && found)
        return found->pw_name;
    return std::to_string(uid);
}

// "/dev/ttyUSB0" gives "ttyUSB0"; a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AccessAdvice AdviseNodeAccess(const std::string& outside, const std::string& shown) {
    AccessAdvice a;
    a.path = shown;
    struct stat st {};
    // stat follows links, so a link whose target is gone also counts as no node.
    if (::stat(outside.c_str(), &st) != 0) {
        a.kind = AccessKind::akNoNode;
        return a;
    }
    if (::access(outside.c_str(), R_OK | W_OK) == 0)
        return a;
    // Saved before the later calls can overwrite errno.
    const int err = errno;
    // Owner, group and mode can explain only EACCES; another error, such as a read-only file
    // system, is passed on as its number.
    if (err != EACCES) {
        a.kind = AccessKind::akDenied;
        a.err = err;
        return a;
    }
    // The node's own name for a udev rule: a by-id link or an alias resolves to it.
    std::string kernelName = BaseName(outside);
    // If the path cannot be resolved, the name taken from the path as given stays in use.
    if (char* real = ::realpath(outside.c_str(), nullptr)) {
        kernelName = BaseName(real);
        std::free(real);
    }
    NodeFacts facts;
    facts.uid = st.st_uid;
    facts.gid = st.st_gid;
    // Keeps the permission and special bits and drops the file type: 020660 becomes 0660.
    facts.mode = st.st_mode & 07777u;
    facts.owner = UserName(st.st_uid);
    facts.group = GroupName(st.st_gid);
    facts.userInGroup = InGroup(st.st_gid);
    return AdviseRefusedNode(shown, kernelName, facts);
}

PortAccess::PortAccess(const RootedFs& fs) : m_fs(fs) {}

AccessAdvice PortAccess::Check(const std::string& devicePath, bool mmCandidate) {
    const bool live = m_fs.Root().empty();
    const std::string outside = m_fs.Outside(devicePath);
    if (AccessAdvice advice = AdviseNodeAccess(outside, devicePath);
        advice.kind != AccessKind::akNone)
        return advice;
    // The holders are a snapshot from the first check that gets this far; a new PortAccess is
    // needed to see later changes.
    if (!m_holders)
        m_holders = PortHolders::Scan(m_fs, live ? getpid() : 0);
    // /proc names a device by its real path (a by-id link resolves to /dev/ttyUSB0).
    std::string device = devicePath;
    // Only on the live system, since realpath knows nothing of another root.
    if (live) {
        if (char* real = ::realpath(devicePath.c_str(), nullptr)) {
            device = real;
            std::free(real);
        }
    }
    AccessAdvice advice;
    advice.path = devicePath;
    if (const auto holders = m_holders->Holders(device); !holders.empty()) {
        // Holders sorts by process id, so the lowest one is named when several programs hold the
        // port.
        const PortHolder& h = holders.front();
        advice.kind = h.program == "ModemManager" || h.program == "brltty"
                          ? AccessKind::akInUseProbe
                          : AccessKind::akInUse;
        advice.holderProgram = h.program;
        advice.holderPid = static_cast<long>(h.pid);
    } else if (mmCandidate && m_holders->ModemManagerRuns()) {
        // Reached only when nobody holds the port.
        advice.kind = AccessKind::akMayBeProbed;
    }
    return advice;
}

} // namespace lx40
