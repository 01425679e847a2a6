/*
 * Works out which terminals carry the system console and refuses a port that is one of them. Names
 * come from /proc/consoles, with device numbers where they parse, and from the sysfs active list,
 * without them; one filter merges both. The claim check gathers the list on each call, matches the
 * device path against it and returns an EPERM error unless the caller named that same device as
 * allowed.
 */
#include "seriallink/SystemConsole.h"

#include "system/RootedFs.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace lx40 {

namespace {

// Needs digits alone after "tty": "tty1" matches, "ttyS0" does not. Bare "tty" is excluded by
// length, since a search from its end would find no other character and count as a match.
bool IsVirtualTerminal(const std::string& name) {
    if (name.rfind("tty", 0) != 0 || name.size() == 3)
        return false;
    return name.find_first_not_of("0123456789", 3) == std::string::npos;
}

void Add(std::vector<ConsoleTty>& out, ConsoleTty tty) {
    if (tty.name.empty() || IsVirtualTerminal(tty.name) || tty.name.find("..") != std::string::npos)
        return;
    // The first device number known for a name wins; a later entry only fills a gap.
    for (ConsoleTty& known : out)
        if (known.name == tty.name) {
            if (!known.device)
                known.device = tty.device;
            return;
        }
    out.push_back(std::move(tty));
}

} // namespace

std::vector<ConsoleTty> ConsoleTtys(const RootedFs& fs) {
    std::vector<ConsoleTty> out;
    // "ttyS0                -W- (EC  p a)    4:64"
    const std::string consoles = fs.ReadAttribute("/proc/consoles").value_or("");
    std::size_t at = 0;
    while (at < consoles.size()) {
        std::size_t end = consoles.find('\n', at);
        if (end == std::string::npos)
            end = consoles.size();
        const std::string line = consoles.substr(at, end - at);
        at = end + 1;
        ConsoleTty tty;
        tty.name = line.substr(0, line.find_first_of(" \t"));
        const std::size_t colon = line.rfind(':');
        const std::size_t blank = line.find_last_of(" \t");
        // For "4:64" after the last blank, major reads 4 and minor 64. The minor must run to the
        // end of the line; otherwise the tty is still listed, by name alone.
        if (colon != std::string::npos && blank != std::string::npos && blank < colon) {
            char* stop = nullptr;
            const long major = std::strtol(line.c_str() + blank + 1, &stop, 10);
            const long minor = std::strtol(line.c_str() + colon + 1, &stop, 10);
            if (stop && *stop == '\0' && major > 0 && minor >= 0)
                tty.device = makedev(static_cast<unsigned>(major), static_cast<unsigned>(minor));
        }
        Add(out, std::move(tty));
    }
    // "tty0 ttyS0"
    const std::string active = fs.ReadAttribute("/sys/class/tty/console/active").value_or("");
    for (std::size_t pos = 0; pos < active.size();) {
        const std::size_t blank = active.find_first_of(" \t\n", pos);
        const std::size_t stop = blank == std::string::npos ? active.size() : blank;
        // Adjacent blanks yield an empty name, which Add drops, as it does "tty0".
        Add(out, ConsoleTty{active.substr(pos, stop - pos), std::nullopt});
        pos = stop + 1;
    }
    return out;
}

bool IsConsoleDevice(const std::string& devicePath, const std::vector<ConsoleTty>& consoles) {
    const std::string real = RealPath(devicePath);
    struct stat st {};
    const bool isDevice = ::stat(real.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
    // /dev/console (5:1) writes into whatever carries the console, listed or not.
    if (isDevice && st.st_rdev == makedev(5, 1))
        return true;
    for (const ConsoleTty& c : consoles) {
        const std::string path = "/dev/" + c.name;
        if (devicePath == path || real == path)
            return true;
        // The number catches a node for the same device under another name.
        if (isDevice && c.device && st.st_rdev == *c.device)
            return true;
    }
    return false;
}

std::vector<ConsoleTty> SystemConsoleTtys() {
    std::vector<ConsoleTty> all = ConsoleTtys(RootedFs("/"));
    const std::string root = SystemRoot();
    if (root != "/")
        for (ConsoleTty& tty : ConsoleTtys(RootedFs(root)))
            Add(all, std::move(tty));
    return all;
}

CommError CheckConsoleClaim(const std::string& devicePath, const std::string& allowed) {
    const std::vector<ConsoleTty> consoles = SystemConsoleTtys();
    if (!IsConsoleDevice(devicePath, consoles))
        return {};
    // Both sides are resolved, so a link and its target count as the same device.
    if (!allowed.empty() && RealPath(allowed) == RealPath(devicePath))
        return {};
    CommError e = CommError::FromErrno(EPERM, "open", devicePath);
    e.kind = CommErrorKind::Console;
    e.text = "the port carries the system console";
    e.detail = "not opened, so that nothing is written into the console; to use it all the same, "
               "name the device: --allow-console " +
               RealPath(devicePath);
    return e;
}

} // namespace lx40
