#include "settings/IniFile.h"

#include "settings/AtomicFile.h"
#include "settings/Cp1250.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lx40 {

namespace {

#ifdef _WIN32
// The C runtime's descriptors: binary (no CR LF translation), not inherited.
constexpr int kReadFlags = O_RDONLY | O_BINARY | O_NOINHERIT;
#else
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
#endif

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool hasAny(std::string_view s, std::string_view chars) {
    return s.find_first_of(chars) != std::string_view::npos;
}

IoResult checkSectionName(std::string_view name) {
    if (name.empty() || trim(name) != name || hasAny(name, "]\r\n"))
        return IoResult::failure("invalid section name \"" + cp1250ToUtf8(name) + "\"");
    return IoResult::success();
}

IoResult checkKeyName(std::string_view key) {
    if (key.empty() || trim(key) != key || hasAny(key, "=\r\n") || key.front() == '[' ||
        key.front() == ';')
        return IoResult::failure("invalid key name \"" + cp1250ToUtf8(key) + "\"");
    return IoResult::success();
}

} // namespace

std::string IniFile::profileValue(std::string_view raw) {
    std::string_view value = trim(raw);
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

IniFile::Line IniFile::parseLine(std::string text) {
    Line line;
    const std::string_view t = trim(text);
    if (!t.empty() && t.front() != ';' && t.front() != '[') {
        const auto eq = t.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view key = trim(t.substr(0, eq));
            if (!key.empty()) {
                line.isEntry = true;
                line.key = key;
                line.value = profileValue(t.substr(eq + 1));
            }
        }
    }
    line.text = std::move(text);
    return line;
}

IniLoad IniFile::parse(std::string_view bytes) {
    IniLoad r;
    r.existed = true;
    if (bytes.size() > kMaxFileBytes) {
        r.status = IoResult::failure("the file is larger than " +
                                     std::to_string(kMaxFileBytes >> 20) + " MiB");
        return r;
    }
    IniFile& f = r.file;
    f.m_sections.push_back(Section{}); // lines before the first header
    std::size_t lineCount = 0;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        auto end = bytes.find('\n', pos);
        const bool lastLine = end == std::string_view::npos;
        if (lastLine)
            end = bytes.size();
        std::string_view raw = bytes.substr(pos, end - pos);
        pos = lastLine ? bytes.size() : end + 1;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        ++lineCount;
        if (raw.size() > kMaxLineBytes || lineCount > kMaxLines) {
            r.file = IniFile{};
            r.status = IoResult::failure(
                raw.size() > kMaxLineBytes
                    ? "line " + std::to_string(lineCount) + " is longer than " +
                          std::to_string(kMaxLineBytes) + " bytes"
                    : "the file has more than " + std::to_string(kMaxLines) + " lines");
            return r;
        }
        const std::string_view t = trim(raw);
        if (!t.empty() && t.front() == '[') {
            if (f.m_sections.size() > kMaxSections) {
                r.file = IniFile{};
                r.status = IoResult::failure("the file has more than " +
                                             std::to_string(kMaxSections) + " sections");
                return r;
            }
            Section s;
            s.hasHeader = true;
            s.header = raw;
            const auto close = t.find(']');
            s.name = trim(
                t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            f.m_sections.push_back(std::move(s));
        } else {
            f.m_sections.back().lines.push_back(parseLine(std::string(raw)));
        }
    }
    return r;
}

IniLoad IniFile::load(const std::string& path) {
    IniLoad r;
    // Non-blocking so that a FIFO or device cannot stall the open; refused below anyway.
    int fd;
    do {
        fd = ::open(path.c_str(), kReadFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT)
            return r; // a missing file reads as an empty one
        r.status = IoResult::fromErrno("cannot open", path, errno);
        return r;
    }
    r.existed = true;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = IoResult::fromErrno("cannot read", path, errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = IoResult::failure("cannot read " + path + ": not a regular file");
        ::close(fd);
        return r;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        r.status = IoResult::failure("cannot read " + path + ": the file is larger than " +
                                     std::to_string(kMaxFileBytes >> 20) + " MiB");
        ::close(fd);
        return r;
    }
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kMaxFileBytes)
                break; // grew beyond the bound while we read
            bytes.resize(std::min(bytes.size() * 2 + 4096, kMaxFileBytes + 1));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            r.status = IoResult::fromErrno("cannot read", path, errno);
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    IniLoad parsed = parse(bytes);
    if (!parsed.status)
        parsed.status.message = "cannot read " + path + ": " + parsed.status.message;
    return parsed;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (const Section& s : m_sections)
        if (s.hasHeader && equalsNoCaseAscii(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

std::optional<std::string> IniFile::readBytes(std::string_view section,
                                              std::string_view key) const {
    const Section* s = findSection(section);
    if (!s)
        return std::nullopt;
    for (const Line& l : s->lines)
        if (l.isEntry && equalsNoCaseAscii(l.key, key))
            return l.value;
    return std::nullopt;
}

std::optional<std::string> IniFile::readString(std::string_view section,
                                               std::string_view key) const {
    const auto sec = utf8ToCp1250(section);
    const auto k = utf8ToCp1250(key);
    if (!sec || !k)
        return std::nullopt; // such a name cannot be in a cp1250 file
    auto v = readBytes(sec.bytes, k.bytes);
    if (!v)
        return std::nullopt;
    return cp1250ToUtf8(*v);
}

IoResult IniFile::writeBytes(std::string_view section, std::string_view key,
                             std::string_view value) {
    if (auto r = checkSectionName(section); !r)
        return r;
    if (auto r = checkKeyName(key); !r)
        return r;
    if (hasAny(value, "\r\n"))
        return IoResult::failure("the value of " + cp1250ToUtf8(key) +
                                 " holds a line break, which the file cannot store");
    std::string text = std::string(key) + "=" + std::string(value);
    Section* s = findSection(section);
    if (!s) {
        if (m_sections.size() > kMaxSections)
            return IoResult::failure("the file has too many sections");
        Section n;
        n.hasHeader = true;
        n.name = section;
        n.header = "[" + std::string(section) + "]";
        n.lines.push_back(parseLine(std::move(text)));
        m_sections.push_back(std::move(n));
        return IoResult::success();
    }
    for (Line& l : s->lines) {
        if (l.isEntry && equalsNoCaseAscii(l.key, key)) {
            l = parseLine(std::move(text));
            return IoResult::success();
        }
    }
    // After the last line with content, so that blank lines stay before the next section.
    std::size_t at = s->lines.size();
    while (at > 0 && trim(s->lines[at - 1].text).empty())
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), parseLine(std::move(text)));
    return IoResult::success();
}

IoResult IniFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const auto sec = utf8ToCp1250(section);
    if (!sec)
        return IoResult::failure("section name: " + sec.error);
    const auto k = utf8ToCp1250(key);
    if (!k)
        return IoResult::failure("key name: " + k.error);
    const auto v = utf8ToCp1250(value);
    if (!v)
        return IoResult::failure("value of " + std::string(key) + ": " + v.error);
    return writeBytes(sec.bytes, k.bytes, v.bytes);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto v = readString(section, key);
    const auto n = v ? parseProfileInt(*v) : std::nullopt;
    return n ? *n : fallback;
}

IoResult IniFile::writeInteger(std::string_view section, std::string_view key, int value) {
    return writeString(section, key, std::to_string(value));
}

void IniFile::deleteKey(std::string_view section, std::string_view key) {
    Section* s = findSection(section);
    if (!s)
        return;
    for (auto it = s->lines.begin(); it != s->lines.end(); ++it) {
        if (it->isEntry && equalsNoCaseAscii(it->key, key)) {
            s->lines.erase(it);
            return;
        }
    }
}

bool IniFile::hasSection(std::string_view section) const {
    const auto sec = utf8ToCp1250(section);
    return sec && findSection(sec.bytes) != nullptr;
}

std::vector<std::string> IniFile::sectionNames() const {
    std::vector<std::string> names;
    for (const Section& s : m_sections)
        if (s.hasHeader)
            names.push_back(cp1250ToUtf8(s.name));
    return names;
}

std::vector<std::string> IniFile::keyNames(std::string_view section) const {
    std::vector<std::string> keys;
    const auto sec = utf8ToCp1250(section);
    const Section* s = sec ? findSection(sec.bytes) : nullptr;
    if (s)
        for (const Line& l : s->lines)
            if (l.isEntry)
                keys.push_back(cp1250ToUtf8(l.key));
    return keys;
}

std::string IniFile::toBytes() const {
    std::string out;
    for (const Section& s : m_sections) {
        if (s.hasHeader) {
            out += s.header;
            out += "\r\n";
        }
        for (const Line& l : s.lines) {
            out += l.text;
            out += "\r\n";
        }
    }
    return out;
}

IoResult IniFile::save(const std::string& path) const {
    return writeFileAtomically(path, toBytes());
}

} // namespace lx40
