/*
 * Reads an INI file into sections of lines, each keeping its raw text and line end beside the
 * parsed key and value. Lookups use the parsed parts and output uses the raw ones, so untouched
 * lines come out byte for byte. Matching works on cp1250 bytes, and the string and integer calls
 * convert UTF-8 before they reach the byte calls. Changes stay in memory until a save builds the
 * bytes, checks the limits and writes them; an update does the parsing, changing and rebuilding
 * inside one updateFile call.
 */
#include "settings/IniFile.h"

#include "settings/AtomicFile.h"
#include "settings/Cp1250.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <limits>
#include <utility>

namespace lx40 {

namespace {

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

// Accepts only names that parse back unchanged: outer blanks would be trimmed away on the next
// read, a "]" would end the header early, and a line break would split it.
IoResult checkSectionName(std::string_view name) {
    if (name.empty() || trim(name) != name || hasAny(name, "]\r\n"))
        return IoResult::invalid(IoRefusal::SectionName, {}, cp1250ToUtf8(name));
    return IoResult::success();
}

// The same rule for keys. An "=" would cut the key short, and a leading "[" or ";" would keep the
// line from being read as an entry.
IoResult checkKeyName(std::string_view key) {
    if (key.empty() || trim(key) != key || hasAny(key, "=\r\n") || key.front() == '[' ||
        key.front() == ';')
        return IoResult::invalid(IoRefusal::KeyName, {}, cp1250ToUtf8(key));
    return IoResult::success();
}

} // namespace

// Strips outer blanks, then one pair of matching quotes, so blanks inside the quotes survive. A
// lone quote stays, since one character cannot be a pair.
std::string IniFile::profileValue(std::string_view raw) {
    std::string_view value = trim(raw);
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\''))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

std::string_view IniFile::lineEndBytes(LineEnd e) {
    switch (e) {
    case LineEnd::None:
        return "";
    case LineEnd::CrLf:
        return "\r\n";
    case LineEnd::Lf:
        return "\n";
    case LineEnd::Cr:
        return "\r";
    }
    return "";
}

// Splits at the first "=", so a value may contain more of them. The line ' Port = "COM3"' gives
// the key Port and the value COM3 while its text stays as it was. Comments, blank lines and lines
// without a key are kept as text only, and lookups pass over them.
IniFile::Line IniFile::parseLine(std::string text, LineEnd eol) {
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
    line.eol = eol;
    return line;
}

IniLoad IniFile::parse(std::string_view bytes) {
    IniLoad r;
    r.existed = true;
    // Set before the first refusal, so the flag is filled in even when the content is rejected.
    r.holdsNul = bytes.find('\0') != std::string_view::npos;
    if (bytes.size() > kMaxFileBytes) {
        r.status = IoResult::refused(IoError::TooLarge, "", IoRefusal::FileBytes, kMaxFileBytes);
        return r;
    }
    // A file of the Windows profile functions may be UTF-16 with a byte-order mark: read as code
    // page 1250 it would hold no section, and a save would add one in another encoding.
    const auto utf16 = [&](std::string_view mark) { return bytes.substr(0, 2) == mark; };
    if (utf16("\xFF\xFE") || utf16("\xFE\xFF")) {
        r.status = IoResult::refused(IoError::Read, "", IoRefusal::Encoding);
        r.status.text = utf16("\xFF\xFE") ? "UTF-16LE" : "UTF-16BE";
        return r;
    }
    IniFile& f = r.file;
    // This section has no header and is skipped by name lookups. It also guarantees that there is
    // a last section to take each line.
    f.m_sections.push_back(Section{}); // lines before the first header
    std::size_t lineCount = 0;
    std::size_t pos = 0;
    // The next CR and LF at or after `pos`, each searched again only once passed.
    std::size_t nextCr = 0, nextLf = 0;
    // Once a search has found nothing it is not repeated. Without that, a file that uses only LF
    // would be scanned to its end for a CR on every line.
    auto refresh = [&](std::size_t& next, char c) {
        if (next != std::string_view::npos && next < pos)
            next = bytes.find(c, pos);
    };
    nextCr = bytes.find('\r');
    nextLf = bytes.find('\n');
    while (pos < bytes.size()) {
        // CR LF, LF or a lone CR ends a line.
        refresh(nextCr, '\r');
        refresh(nextLf, '\n');
        // The "not found" value is the largest possible one, so the minimum picks whichever line
        // end exists, and equals it only when neither does.
        auto end = std::min(nextCr, nextLf);
        std::size_t next;
        if (end == std::string_view::npos) {
            end = bytes.size();
            next = end;
        } else {
            next = end + 1;
            if (bytes[end] == '\r' && next < bytes.size() && bytes[next] == '\n')
                ++next;
        }
        const std::string_view raw = bytes.substr(pos, end - pos);
        // The distance from the end of the text to the next line tells the kinds apart. For
        // "a\r\nb" the text ends at 1 and the next line starts at 3, so the difference of 2 means
        // CR LF.
        const LineEnd eol = next == end          ? LineEnd::None
                            : bytes[end] == '\n' ? LineEnd::Lf
                            : next - end == 2    ? LineEnd::CrLf
                                                 : LineEnd::Cr;
        pos = next;
        // Header lines count too. On refusal the partly filled file is replaced by an empty one,
        // so the caller gets no truncated content.
        if (++lineCount > kMaxLines) {
            r.file = IniFile{};
            r.status = IoResult::refused(IoError::TooLarge, "", IoRefusal::FileLines, kMaxLines);
            return r;
        }
        const std::string_view t = trim(raw);
        const auto close = t.find(']');
        if (!t.empty() && t.front() == '[' && close != std::string_view::npos) {
            // The list holds one section without a header, so its size is the number of headers
            // plus one. This lets in exactly kMaxSections headers and refuses the next.
            if (f.m_sections.size() > kMaxSections) {
                r.file = IniFile{};
                r.status =
                    IoResult::refused(IoError::TooLarge, "", IoRefusal::FileSections, kMaxSections);
                return r;
            }
            Section s;
            s.hasHeader = true;
            s.header = raw;
            s.headerEol = eol;
            // Takes what lies between the brackets: in "[ab] x" the "]" is at 3, so two characters
            // are read from position 1. Anything after the bracket survives in the stored header.
            s.name = trim(t.substr(1, close - 1));
            f.m_sections.push_back(std::move(s));
        } else {
            // Also a "[" line without its "]": it opens no section.
            f.m_sections.back().lines.push_back(parseLine(std::string(raw), eol));
        }
    }
    return r;
}

IniLoad IniFile::load(const std::string& path) {
    IniLoad r;
    FileRead read = readWholeFile(path, kMaxFileBytes);
    r.existed = read.existed;
    if (!read.status.ok()) {
        r.status = read.status;
        return r;
    }
    if (!read.existed)
        return r; // a missing file reads as an empty one
    IniLoad parsed = parse(read.bytes);
    // Parsing knows only bytes, so the path is added to its refusal here.
    if (!parsed.status.ok())
        parsed.status.path = path;
    return parsed;
}

// The first section of that name wins, and later ones with the same name are not reached by
// lookups. An empty name finds nothing, even if the file holds "[]".
const IniFile::Section* IniFile::findSection(std::string_view name) const {
    if (name.empty())
        return nullptr;
    for (const Section& s : m_sections)
        if (s.hasHeader && equalsNoCaseAscii(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(std::string_view name) {
    // The cast is sound because this overload runs only on a file that is not const; the search
    // itself is written once.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

// Within the section the first entry with the key wins. An absent key gives nullopt, while "key="
// gives an empty string.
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
    if (!sec.ok() || !k.ok())
        return std::nullopt; // such a name cannot be in a cp1250 file
    auto v = readBytes(sec.bytes, k.bytes);
    if (!v)
        return std::nullopt;
    return cp1250ToUtf8(*v);
}

// All checks come before the first change, so a refused write leaves the content as it was. It
// then replaces the first matching entry, adds a line to an existing section, or appends a new
// section.
IoResult IniFile::writeBytes(std::string_view section, std::string_view key,
                             std::string_view value) {
    if (auto r = checkSectionName(section); !r.ok())
        return r;
    if (auto r = checkKeyName(key); !r.ok())
        return r;
    // A line break would turn the rest of the value into a line of its own.
    if (hasAny(value, "\r\n"))
        return IoResult::invalid(IoRefusal::LineBreak, cp1250ToUtf8(key));
    std::string text = std::string(key) + "=" + std::string(value);
    Section* s = findSection(section);
    if (!s) {
        // The same count as in parsing, including the section without a header, so one more
        // section is added only while there is room for it.
        if (m_sections.size() > kMaxSections)
            return IoResult::refused(IoError::TooLarge, "", IoRefusal::FileSections, kMaxSections)
                .savingTo("");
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
            // Compares with the parsed value, so writing COM3 over a quoted "COM3" keeps the
            // quotes and the spacing of the line.
            if (l.value == value)
                return IoResult::success(); // the line stays as it is
            // The key keeps the spelling the file gave it, the line its line end.
            const LineEnd eol = l.eol;
            // A changed line is rebuilt from key and value, so blanks around the key and the "="
            // are dropped.
            l = parseLine(l.key + "=" + std::string(value), eol);
            return IoResult::success();
        }
    }
    // After the last line with content, so that blank lines stay before the next section.
    std::size_t at = s->lines.size();
    // With the lines "a=1", "" and "", the index goes from 3 down to 1 and the new entry lands
    // right after "a=1". If all lines are blank it reaches 0, directly below the header.
    while (at > 0 && trim(s->lines[at - 1].text).empty())
        --at;
    s->lines.insert(s->lines.begin() + static_cast<std::ptrdiff_t>(at), parseLine(std::move(text)));
    return IoResult::success();
}

// Converts all three texts before anything is changed. A value that cannot be encoded is reported
// under its key, which tells the user which setting is meant.
IoResult IniFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    const auto sec = utf8ToCp1250(section);
    if (!sec.ok())
        return IoResult::unencodable(std::string(section), sec);
    const auto k = utf8ToCp1250(key);
    if (!k.ok())
        return IoResult::unencodable(std::string(key), k);
    const auto v = utf8ToCp1250(value);
    if (!v.ok())
        return IoResult::unencodable(std::string(key), v);
    return writeBytes(sec.bytes, k.bytes, v.bytes);
}

// A missing key and a text that is not a number both give the fallback, so the caller cannot tell
// them apart.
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
            // Erasing invalidates the iterator, so the loop must end here. Only the first match
            // goes; a later line with the same key is then the one that lookups find.
            s->lines.erase(it);
            return;
        }
    }
}

bool IniFile::hasSection(std::string_view section) const {
    const auto sec = utf8ToCp1250(section);
    return sec.ok() && findSection(sec.bytes) != nullptr;
}

// Lists each header in file order, repeated names included, although a lookup by name reaches only
// the first of them.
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
    const Section* s = sec.ok() ? findSection(sec.bytes) : nullptr;
    if (s)
        for (const Line& l : s->lines)
            if (l.isEntry)
                keys.push_back(cp1250ToUtf8(l.key));
    return keys;
}

// Joins the raw texts with their own line ends. If the file ended in "a=1" without one and "b=2"
// follows, the break goes in before "b=2"; if nothing follows, none is added.
std::string IniFile::toBytes() const {
    std::string out;
    // A line read without a line end (the file's last) gets one once others follow it.
    bool pendingEnd = false;
    auto put = [&](const std::string& text, LineEnd eol) {
        if (pendingEnd)
            out += "\r\n";
        out += text;
        out += lineEndBytes(eol);
        pendingEnd = eol == LineEnd::None;
    };
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            put(s.header, s.headerEol);
        for (const Line& l : s.lines)
            put(l.text, l.eol);
    }
    return out;
}

// Applies the limits that parsing applies, with headers counted as lines, so a file that passes
// here is not refused for its size when it is read back.
IoResult IniFile::checkBounds(const std::string& bytes) const {
    std::size_t lines = 0, sections = 0;
    for (const Section& s : m_sections) {
        if (s.hasHeader) {
            ++sections;
            ++lines;
        }
        lines += s.lines.size();
    }
    const auto beyond = [](IoRefusal what, std::size_t limit) {
        return IoResult::refused(IoError::TooLarge, "", what, limit).savingTo("");
    };
    if (bytes.size() > kMaxFileBytes)
        return beyond(IoRefusal::FileBytes, kMaxFileBytes);
    if (lines > kMaxLines)
        return beyond(IoRefusal::FileLines, kMaxLines);
    if (sections > kMaxSections)
        return beyond(IoRefusal::FileSections, kMaxSections);
    return IoResult::success();
}

IoResult IniFile::save(const std::string& path) const {
    std::string bytes = toBytes();
    if (IoResult r = checkBounds(bytes); !r.ok())
        return r.savingTo(path);
    return writeFileAtomically(path, bytes);
}

// The buffer is replaced only in the last step, after parsing, the change and the limits have all
// succeeded. Each earlier return leaves the bytes as they were read. Whether the file existed
// comes from the caller of this function object, because parsing reports true even for empty
// bytes.
IoResult IniFile::update(const std::string& path, const Change& change) {
    return updateFile(path, kMaxFileBytes, [&](std::string& bytes, bool existed) {
        IniLoad l = parse(bytes);
        if (!l.status.ok()) {
            IoResult r = l.status.leftUnchanged();
            r.path = path;
            return r;
        }
        if (IoResult r = change(l.file, existed); !r.ok())
            return r;
        std::string out = l.file.toBytes();
        if (IoResult r = l.file.checkBounds(out); !r.ok())
            return r.savingTo(path).leftUnchanged();
        bytes = std::move(out);
        return IoResult::success();
    });
}

// The whole text must be a number: "12 " and "12a" are refused instead of being read as 12. Hex
// needs at least one digit after the prefix, and a plain "0x" fails in the decimal branch at the
// "x".
std::optional<int> parseProfileInt(std::string_view text) {
    long long value = 0;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::string_view hex = text.substr(2);
        // Read in 64 bits so that a value just past 32 bits is seen and refused, not cut down.
        unsigned long long u = 0;
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), u, 16);
        if (ec != std::errc{} || end != hex.data() + hex.size() || u > 0xFFFFFFFFull)
            return std::nullopt;
        // 32 bits, signed: "0xFFFFFFFF" is -1.
        return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
    }
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // The sign is already gone, and from_chars would accept a minus of its own, so without this
    // test "+-5" would pass as a number.
    if (digits.empty() || digits[0] < '0' || digits[0] > '9')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    if (negative)
        value = -value;
    // The range is checked after the sign is applied: 2147483648 does not fit an int, but
    // -2147483648 does.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace lx40
