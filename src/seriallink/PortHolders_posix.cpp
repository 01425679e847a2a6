/*
 * Finds which processes have which devices open by walking the descriptor links under /proc. Scan
 * fills two maps: device path to processes, and pseudo terminal index to the processes owning its
 * master side. Openers reads the first map alone, while Holders subtracts the second from it, so a
 * terminal emulator does not count as holding its own line. The result is a snapshot and does not
 * follow later changes.
 */
#include "seriallink/PortHolders.h"

#include "system/ParseInteger.h"

#include <algorithm>
#include <optional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lx40 {

namespace {

// At most nine digits, so the largest value, 999999999, fits an int and the stoi and stol calls on
// accepted text cannot throw.
bool IsNumber(const std::string& s) {
    return !s.empty() && s.size() < 10 && s.find_first_not_of("0123456789") == std::string::npos;
}

// The "tty-index:" field of an fdinfo text, or -1.
int TtyIndexField(const std::string& fdinfo) {
    constexpr std::string_view key = "tty-index:";
    std::size_t at = fdinfo.find(key);
    // The key must open a line; a match in the middle of one is rejected.
    if (at == std::string::npos || (at > 0 && fdinfo[at - 1] != '\n'))
        return -1;
    at += key.size();
    while (at < fdinfo.size() && (fdinfo[at] == '\t' || fdinfo[at] == ' '))
        ++at;
    const std::size_t end = fdinfo.find('\n', at);
    // "tty-index:\t3\n" gives 3; text that is no number, or a negative one, gives -1.
    const auto value = ParseInteger(
        std::string_view(fdinfo).substr(at, end == std::string::npos ? end : end - at));
    return value && *value >= 0 ? static_cast<int>(*value) : -1;
}

// Whether the open descriptor `fdPath` (a /proc/<pid>/fd entry) leads to the device that `path`
// names here. The path alone can mislead: a process in another chroot or container with a
// devpts instance of its own shows "/dev/pts/0" for a terminal that is not ours. Other devices
// are the same device wherever their node lies, so the device number decides.
bool LeadsToDevice(const std::string& fdPath, const std::string& path) {
    struct stat held {};
    struct stat here {};
    if (::stat(fdPath.c_str(), &held) != 0 || ::stat(path.c_str(), &here) != 0)
        return false;
    // st_rdev is the number of the device a node stands for, whatever its path.
    if (held.st_rdev != here.st_rdev)
        return false;
    const unsigned int majorNumber = major(here.st_rdev);
    // Linux gives majors 136 to 143 to the slaves of Unix 98 pseudo terminals. Their numbers
    // repeat between devpts instances, so st_dev must also show the same file system.
    const bool ptySlave = majorNumber >= 136 && majorNumber <= 143;
    return !ptySlave || held.st_dev == here.st_dev;
}

} // namespace

// "/dev/pts/3" gives 3, while "/dev/pts/ptmx" and "/dev/ttyS0" give -1.
int PtyIndexOf(const std::string& devicePath) {
    constexpr std::string_view prefix = "/dev/pts/";
    if (devicePath.rfind(prefix, 0) != 0)
        return -1;
    const std::string digits = devicePath.substr(prefix.size());
    return IsNumber(digits) ? std::stoi(digits) : -1;
}

PortHolders PortHolders::Scan(const RootedFs& fs, pid_t self, const std::string* onlyDevice) {
    PortHolders scan;
    // Stays -1 for a device that is no pseudo terminal, which has no master to look for.
    const int onlyIndex = onlyDevice ? PtyIndexOf(*onlyDevice) : -1;
    // On the live system every fd entry is a symbolic link: one readlink, no lstat first.
    const bool live = fs.Root().empty();
    const auto linkText = [&](const std::string& inside) -> std::optional<std::string> {
        if (!live)
            return fs.ReadLinkText(inside);
        char buf[4096];
        const ssize_t n = ::readlink(inside.c_str(), buf, sizeof buf);
        // readlink does not report truncation, so a result that fills the buffer may be cut short
        // and is dropped.
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof buf)
            return std::nullopt;
        return std::string(buf, static_cast<std::size_t>(n));
    };
    for (const std::string& entry : fs.List("/proc")) {
        // /proc also holds entries that are not processes, such as "meminfo".
        if (!IsNumber(entry))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(entry));
        if (self != 0 && pid == self)
            continue;
        const std::string dir = "/proc/" + entry;
        std::optional<PortHolder> holder;
        // Reads the name at first use and keeps it, so a process is read at most once and, in a
        // scan for one device, only when it matches.
        const auto name = [&]() -> const PortHolder& {
            if (!holder)
                holder = PortHolder{pid, fs.ReadAttribute(dir + "/comm").value_or("?")};
            return *holder;
        };
        // The order of the test matters: with onlyDevice set, name() is not called and the flag
        // stays false.
        if (!onlyDevice && name().program == "ModemManager")
            scan.m_modemManagerRuns = true;
        // A process holding the same path through several descriptors is recorded once.
        std::set<std::string> seen;
        for (const std::string& fd : fs.List(dir + "/fd")) { // empty when not ours to read
            const auto target = linkText(dir + "/fd/" + fd);
            // Sockets and pipes show texts such as "pipe:[123]", which are not paths.
            if (!target || target->empty() || target->front() != '/')
                continue;
            if (*target == "/dev/ptmx" || *target == "/dev/pts/ptmx") {
                if (onlyDevice && onlyIndex < 0)
                    continue;
                // Every master has the same link path; only fdinfo tells which terminal it belongs
                // to.
                const int index =
                    TtyIndexField(fs.ReadAttribute(dir + "/fdinfo/" + fd).value_or(""));
                if (index >= 0 && (!onlyDevice || index == onlyIndex))
                    scan.m_masterOwners[index].insert(pid);
                // Masters go into m_masterOwners only, so asking for the holders of /dev/ptmx
                // finds none.
                continue;
            }
            if (onlyDevice && *target != *onlyDevice)
                continue;
            // Asked only on the live system, because stat here uses the paths without fs.
            if (live && target->rfind("/dev/", 0) == 0 && !LeadsToDevice(dir + "/fd/" + fd, *target))
                continue;
            if (seen.insert(*target).second)
                scan.m_open[*target].push_back(name());
        }
    }
    return scan;
}

std::vector<PortHolder> PortHolders::Openers(const std::string& devicePath) const {
    const auto it = m_open.find(devicePath);
    std::vector<PortHolder> all = it == m_open.end() ? std::vector<PortHolder>{} : it->second;
    // /proc is not relied on for order; sorting the copy gives callers a stable first entry.
    std::sort(all.begin(), all.end(),
              [](const PortHolder& a, const PortHolder& b) { return a.pid < b.pid; });
    return all;
}

std::vector<PortHolder> PortHolders::Holders(const std::string& devicePath) const {
    std::vector<PortHolder> holders = Openers(devicePath);
    const int index = PtyIndexOf(devicePath);
    if (index < 0)
        return holders;
    const auto owners = m_masterOwners.find(index);
    if (owners == m_masterOwners.end())
        return holders;
    // If process 10 owns master 3 and processes 10 and 20 have /dev/pts/3 open, Openers gives both
    // and Holders only 20.
    std::erase_if(holders, [&](const PortHolder& h) { return owners->second.count(h.pid) > 0; });
    return holders;
}

} // namespace lx40
