/*
 * Converts between port names, COM numbers and device paths, and keeps the aliases that override
 * the built-in table. Text from the alias file and then the environment variable goes through the
 * same parser, so a later entry replaces or breaks what an earlier one set. Good entries land in a
 * sorted list, malformed ones in records of broken ports. A lookup has to ask for a broken record
 * before it falls back to the built-in device, because a broken port simply has no alias.
 */
#include "seriallink/PortNames.h"

#include "system/ParseInteger.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lx40 {

namespace {

struct TtyRange {
    std::string_view prefix;
    int firstCom;
};
// Each range starts kPerRange after the one before, so none overlap; the last ends at COM160, and
// COM161 to COM256 are reachable only through an alias.
constexpr TtyRange kRanges[] = {
    {"ttyS", 1}, {"ttyUSB", 33}, {"ttyACM", 65}, {"ttyAMA", 97}, {"rfcomm", 129},
};
constexpr int kPerRange = 32;

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The port number a malformed entry's name could mean: its first run of digits ("COM40" without
// "=", "com 40:", "CMO40"), or nullopt when it holds none in 1..256 (it could mean any port).
std::optional<int> NumberMeant(std::string_view name) {
    const std::size_t first = name.find_first_of("0123456789");
    if (first == std::string_view::npos)
        return std::nullopt;
    std::string_view digits = name.substr(first);
    digits = digits.substr(0, digits.find_first_not_of("0123456789"));
    // Zeros go before the length check, so "COM0005" still means 5; one digit is kept, so "000"
    // becomes 0 and fails the range test.
    while (digits.size() > 1 && digits.front() == '0')
        digits.remove_prefix(1);
    // Four digits without a leading zero exceed 256 anyway, and stopping here keeps std::stoi from
    // throwing on a long run.
    if (digits.size() > 3)
        return std::nullopt;
    const int n = std::stoi(std::string(digits));
    if (n < 1 || n > kHighestComNumber)
        return std::nullopt;
    return n;
}

} // namespace

bool HasControlCharacter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) {
        // Without the cast, the bytes of a UTF-8 path would be negative where char is signed and
        // count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

std::optional<int> ComNumberOf(std::string_view name) {
    constexpr std::string_view prefix = "COM";
    if (name.size() < prefix.size() || name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    // A failed conversion becomes 0, which the range test refuses together with "COM0".
    const int n = ParseInteger(name.substr(prefix.size())).value_or(0);
    if (n < 1 || n > kHighestComNumber)
        return std::nullopt;
    return n;
}

std::optional<int> ComNumberAnyCase(std::string_view name) {
    if (name.size() < 3)
        return std::nullopt;
    std::string upper(name.substr(0, 3));
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return ComNumberOf(upper + std::string(name.substr(3)));
}

std::string ComName(int n) {
    return "COM" + std::to_string(n);
}

std::string Win32DevicePath(std::string_view port) {
    // A bare "COM100" would name a file in the working folder, and "COM03" no device at all:
    // port names go out in their plain form, in the device namespace from 10 up.
    const auto n = ComNumberOf(port);
    if (!n)
        return std::string(port);
    return *n < 10 ? ComName(*n) : "\\\\.\\" + ComName(*n);
}

std::optional<std::string> DeviceForComNumber(int n) {
    for (const auto& r : kRanges) {
        // COM40 lies in 33..64, so it gives index 7 and "/dev/ttyUSB7".
        if (n >= r.firstCom && n < r.firstCom + kPerRange)
            return "/dev/" + std::string(r.prefix) + std::to_string(n - r.firstCom);
    }
    return std::nullopt;
}

std::optional<int> ComNumberForTty(std::string_view tty) {
    for (const auto& r : kRanges) {
        if (tty.size() <= r.prefix.size() || tty.substr(0, r.prefix.size()) != r.prefix)
            continue;
        const std::string_view digits = tty.substr(r.prefix.size());
        // Only the kernel's own spelling counts: "ttyS07" is refused, and two digits at most keep
        // std::stoi in range. Returning at once is enough, since no prefix in the table begins
        // another.
        if (digits.size() > 2 || (digits.size() == 2 && digits[0] == '0') ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const int index = std::stoi(std::string(digits));
        if (index >= kPerRange)
            return std::nullopt;
        return r.firstCom + index;
    }
    return std::nullopt;
}

std::string PortAliases::AliasFilePath() {
    // A relative XDG_CONFIG_HOME is ignored, so the path never depends on the working folder.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/lx40/ports";
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return std::string(home) + "/.config/lx40/ports";
    return {};
}

PortAliases PortAliases::FromEnvironment() {
    PortAliases aliases;
    if (const std::string file = AliasFilePath(); !file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            constexpr std::size_t kMaxFile = 64 * 1024; // an alias file is a few lines
            std::string text(kMaxFile, '\0');
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            // A short file sets the stream's fail bit, so gcount tells how much arrived; left in
            // place, the NUL padding would reach Parse as malformed text.
            text.resize(static_cast<std::size_t>(in.gcount()));
            aliases.Parse(text, file);
        }
    }
    if (const char* env = std::getenv("LX40_PORTS"))
        aliases.Parse(env, "LX40_PORTS");
    return aliases;
}

void PortAliases::Parse(std::string_view text, std::string_view source) {
    while (!text.empty()) {
        const std::size_t cut = text.find_first_of(";\n");
        std::string_view entry = Trim(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view{} : text.substr(cut + 1);
        if (entry.empty() || entry.front() == '#')
            continue;
        const std::size_t eq = entry.find('=');
        // Without '=' this is the whole entry, which breakMeant still searches for a number.
        const std::string_view name = Trim(entry.substr(0, eq));
        // Has to run before breakPort or breakMeant, as both copy the problem it puts last.
        const auto note = [&](AliasFault fault) {
            m_problems.push_back({std::string(source), std::string(entry), fault});
        };
        // The port the entry names keeps no earlier alias and no built-in device: it names
        // nothing until a later good alias.
        const auto breakPort = [&](int number) {
            std::erase_if(m_aliases, [&](const Alias& a) { return a.number == number; });
            // One record per number, so Broken reports the latest fault.
            std::erase_if(m_broken, [&](const auto& b) { return b.first == number; });
            m_broken.emplace_back(number, m_problems.back());
        };
        // A malformed entry breaks the port it could mean; one that shows none could mean any.
        const auto breakMeant = [&] {
            if (const auto meant = NumberMeant(name)) {
                breakPort(*meant);
                return;
            }
            // Earlier aliases might be what this entry meant to change, so they go; older numbered
            // records go too, because Broken looks at those first and would report them instead.
            m_aliases.clear();
            m_broken.clear();
            m_anyBroken = m_problems.back();
        };
        if (eq == std::string_view::npos) {
            note(AliasFault::NotAssignment);
            breakMeant();
            continue;
        }
        const auto number = ComNumberAnyCase(name);
        const std::string_view path = Trim(entry.substr(eq + 1));
        if (!number) {
            note(AliasFault::NotPortName);
            breakMeant();
            continue;
        }
        if (path.empty() || path.front() != '/' || HasControlCharacter(path)) {
            note(AliasFault::NotAbsolutePath);
            breakPort(*number);
            continue;
        }
        // A good alias mends its own number only. m_anyBroken stays for the others: after
        // "=/dev/x" and "COM5=/dev/y", COM5 works and COM6 is still broken.
        std::erase_if(m_broken, [&](const auto& b) { return b.first == *number; });
        Alias alias{*number, std::string(path), std::string(source)};
        // Keeps the list ascending with one alias per number, which the binary search in Find
        // relies on.
        auto at = std::lower_bound(m_aliases.begin(), m_aliases.end(), *number,
                                   [](const Alias& a, int n) { return a.number < n; });
        if (at != m_aliases.end() && at->number == *number)
            *at = std::move(alias);
        else
            m_aliases.insert(at, std::move(alias));
    }
}

// The pointer leads into the vector, so a later Parse can invalidate it.
const PortAliases::Alias* PortAliases::Find(int n) const {
    auto at = std::lower_bound(m_aliases.begin(), m_aliases.end(), n,
                               [](const Alias& a, int k) { return a.number < k; });
    return at != m_aliases.end() && at->number == n ? &*at : nullptr;
}

const AliasProblem* PortAliases::Broken(int n) const {
    for (const auto& [number, problem] : m_broken)
        if (number == n)
            return &problem;
    // An entry that could mean any port breaks every one without a later good alias.
    if (m_anyBroken && !Find(n))
        return &*m_anyBroken;
    return nullptr;
}

} // namespace lx40
