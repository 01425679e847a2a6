/*
 * Maps inside paths to real ones and reads what lies there. Each lookup goes through Outside(),
 * which normalizes the path before prefixing the root, so ".." cannot climb above it by text.
 * Links are handed back as text and resolved by ResolveLink() on inside paths, because letting the
 * kernel follow an absolute target would lead out of a fixture tree.
 */
#include "system/RootedFs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {

namespace {
constexpr std::size_t kMaxAttribute = 64 * 1024;
constexpr std::size_t kMaxLinkFile = 4096;

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t max) {
    // O_NOFOLLOW and O_NONBLOCK with the S_ISREG test: a link or a device node is never opened
    // as a file here, and a FIFO cannot block us.
    struct stat st {};
    // Tested before open() because opening a device node can itself have effects on the device.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;
    // The path may have been replaced since lstat(); this checks the file that was really opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buf[4096];
    for (;;) {
        // Reads on to the end instead of relying on st_size, which for sysfs attributes does not
        // tell the length of the text.
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(r));
        // Longer files are cut to `max` bytes, not refused.
        if (text.size() > max) {
            text.resize(max);
            break;
        }
    }
    ::close(fd);
    return text;
}
} // namespace

// "/" becomes empty and "/tree//" becomes "/tree", so Outside() can append a path that starts with
// "/" without doubling the slash.
RootedFs::RootedFs(std::string root) : m_root(std::move(root)) {
    while (!m_root.empty() && m_root.back() == '/')
        m_root.pop_back();
}

std::string RootedFs::Outside(std::string_view inside) const {
    return m_root + Normalize(inside);
}

std::optional<std::string> RootedFs::ReadAttribute(std::string_view inside) const {
    auto text = ReadRegularFile(Outside(inside), kMaxAttribute);
    // Takes off one new line only; further ones belong to the value.
    if (text && !text->empty() && text->back() == '\n')
        text->pop_back();
    return text;
}

std::optional<std::string> RootedFs::ReadLinkText(std::string_view inside) const {
    const std::string path = Outside(inside);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    if (S_ISLNK(st.st_mode)) {
        std::string target(kMaxLinkFile, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0)
            return std::nullopt;
        // readlink() writes no terminating null, so its return value is the only length.
        target.resize(static_cast<std::size_t>(n));
        return target;
    }
    // Oversized files are refused here because ReadRegularFile() would cut them, and a cut text
    // could pass for a target.
    if (!S_ISREG(st.st_mode) || st.st_size == 0 ||
        static_cast<std::size_t>(st.st_size) > kMaxLinkFile)
        return std::nullopt;
    auto text = ReadRegularFile(path, kMaxLinkFile);
    // Any control character rules a link out. An attribute such as "1\n" fails here through its
    // new line.
    if (!text || text->empty() || std::any_of(text->begin(), text->end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x20;
        }))
        return std::nullopt;
    return text;
}

// Follows one step only; the result may be a link itself or may not exist.
std::optional<std::string> RootedFs::ResolveLink(std::string_view inside) const {
    const auto target = ReadLinkText(inside);
    if (!target)
        return std::nullopt;
    if (!target->empty() && target->front() == '/')
        return Normalize(*target);
    // Relative targets start from the link's own folder: "/sys/class/tty/a" with "../../devices/a"
    // gives "/sys/devices/a".
    return Normalize(Parent(Normalize(inside)) + "/" + *target);
}

std::vector<std::string> RootedFs::List(std::string_view inside) const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(Outside(inside).c_str());
    if (!dir)
        return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    ::closedir(dir);
    // Byte order, not numeric: "ttyS10" comes before "ttyS2". It makes the result independent of
    // readdir(), which promises no order.
    std::sort(names.begin(), names.end());
    return names;
}

// lstat() looks at the entry itself, so a link whose target is missing still exists.
bool RootedFs::Exists(std::string_view inside) const {
    struct stat st {};
    return ::lstat(Outside(inside).c_str(), &st) == 0;
}

// A link to a directory gives false; resolve it first.
bool RootedFs::IsDirectory(std::string_view inside) const {
    struct stat st {};
    return ::lstat(Outside(inside).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The parent of "/sys" and of "/" is "/".
std::string RootedFs::Parent(std::string_view inside) {
    const std::string n = Normalize(inside);
    const std::size_t slash = n.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : n.substr(0, slash);
}

// Gives an empty string for "/".
std::string RootedFs::Basename(std::string_view inside) {
    const std::string n = Normalize(inside);
    return n.substr(n.rfind('/') + 1);
}

// "sys//class/./tty/../net/" becomes "/sys/class/net". The result starts with "/" and ends with
// one only when it is the root; Parent() and Basename() rely on that.
std::string RootedFs::Normalize(std::string_view inside) {
    std::vector<std::string_view> parts;
    while (!inside.empty()) {
        const std::size_t slash = inside.find('/');
        const std::string_view part = inside.substr(0, slash);
        inside = slash == std::string_view::npos ? std::string_view{} : inside.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back(); // ".." at the root stays at the root
            continue;
        }
        parts.push_back(part);
    }
    std::string out;
    for (const auto part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? "/" : out;
}

std::string SystemRoot() {
    const char* root = std::getenv("LX40_SYSROOT");
    // A variable that is set but empty counts as unset.
    return root && *root ? std::string(root) : std::string("/");
}

std::string RealPath(const std::string& path) {
    // With a null buffer realpath() allocates the result, which must be released with free().
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string result = real;
    std::free(real);
    return result;
}

} // namespace lx40
