// Read-only access to a file tree below a root directory ("/" on a live system, a fixture tree
// in tests): sysfs attributes, links, directory listings. Paths given to it are absolute paths
// as seen inside the root ("/sys/class/tty"); links resolve lexically and never leave the root.
// It reads regular files only and never opens a device node. Any thread; failures read as
// absent (nullopt, empty list).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

class RootedFs {
public:
    explicit RootedFs(std::string root);

    const std::string& Root() const { return m_root; }
    // The real path of an inside path.
    std::string Outside(std::string_view inside) const;

    // A regular file's text (at most 64 KiB) without its trailing new line.
    std::optional<std::string> ReadAttribute(std::string_view inside) const;
    // The text of a link. A tree checked out without symbolic links (git core.symlinks=false)
    // holds each link as a small regular file whose whole text is the target, with no new line;
    // that form is read as a link too (a sysfs attribute always ends with a new line).
    std::optional<std::string> ReadLinkText(std::string_view inside) const;
    // The inside path a link points at, or nullopt when the path is no link.
    std::optional<std::string> ResolveLink(std::string_view inside) const;
    // The entry names of a directory, sorted; empty when it is missing.
    std::vector<std::string> List(std::string_view inside) const;
    bool Exists(std::string_view inside) const;
    bool IsDirectory(std::string_view inside) const;

    // Lexical helpers on inside paths.
    static std::string Parent(std::string_view inside);
    static std::string Basename(std::string_view inside);
    static std::string Normalize(std::string_view inside);

private:
    std::string m_root; // without a trailing '/'; empty for "/"
};

// The root the programs read the system below: LX40_SYSROOT when set, else "/" (always "/" on
// Windows, which has no such tree).
std::string SystemRoot();

// A live path without symbolic links (/dev/serial/by-id/... -> /dev/ttyUSB0), as lock files and
// /proc name a device; the path itself when that fails. POSIX only.
std::string RealPath(const std::string& path);

} // namespace lx40
