// IniFile: an INI file in memory with the semantics of Windows profile files.
// Sections and keys match without regard to (ASCII) case, the first of a name wins, blanks
// around names and values are trimmed, a value in matching quotes ('' or "") is unquoted,
// a header without its closing "]" opens no section. CR LF, LF and a lone CR end a line;
// new lines end in CR LF. Lines the caller does not write to are kept byte for byte, their
// line ends included, and a rewritten key keeps its spelling. Holds the file's bytes (code
// page 1250); the *String calls convert at the boundary (UTF-8 outside), the *Bytes calls
// do not. One thread at a time.
// Errors: load/parse refuse files beyond the bounds and non-regular files with a message
// and an empty file; writes refuse names and values the format cannot hold; a save that
// would go beyond the bounds is refused, so that every saved file can be read again.
#pragma once

#include "settings/IoResult.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

struct IniLoad;

class IniFile {
public:
    // Bounds on what a file may make the reader read or keep (memory grows with the lines).
    static constexpr std::size_t kMaxFileBytes = 4u << 20; // 4 MiB
    static constexpr std::size_t kMaxLines = 200000;
    static constexpr std::size_t kMaxSections = 10000;

    IniFile() = default;

    // Reads a file. A missing file is an empty file (ok, existed == false); anything that is
    // not a readable regular file within the bounds is a failure.
    static IniLoad load(const std::string& path);
    // Parses bytes held in memory, with the same bounds.
    static IniLoad parse(std::string_view bytes);

    // Value of `key` in `section` (UTF-8 / raw cp1250), nullopt when either is missing.
    std::optional<std::string> readString(std::string_view section, std::string_view key) const;
    std::optional<std::string> readBytes(std::string_view section, std::string_view key) const;

    // Sets a value: replaces the first key of that name in place, or appends the key at the
    // end of its section, or appends the section at the end of the file. Refuses (and
    // changes nothing) a name that is empty or holds '=', ']', CR or LF or starts with '[' or
    // ';', a value that holds CR or LF, and text code page 1250 cannot hold.
    IoResult writeString(std::string_view section, std::string_view key, std::string_view value);
    IoResult writeBytes(std::string_view section, std::string_view key, std::string_view value);

    // Integer values by the files' rule ("0x" hexadecimal or signed decimal, 32 bits);
    // `fallback` when the key is missing or its value is not such an integer.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    IoResult writeInteger(std::string_view section, std::string_view key, int value);

    // Removes the first key of that name (no-op when absent).
    void deleteKey(std::string_view section, std::string_view key);

    bool hasSection(std::string_view section) const;
    std::vector<std::string> sectionNames() const; // UTF-8, file order, duplicates included
    std::vector<std::string> keyNames(std::string_view section) const; // of the first such section

    // A value text as the reader returns it: blanks (space, tab) trimmed, then one pair of
    // matching quotes ('' or "") around it removed.
    static std::string profileValue(std::string_view raw);

    // The whole file as it would be written (cp1250).
    std::string toBytes() const;
    // Writes the file whole (see AtomicFile.h); refused beyond the bounds.
    IoResult save(const std::string& path) const;
    // Reads `path`, lets `change` edit it and saves it, under a lock held from the read to
    // the write, so that concurrent updates of one file all land. A file that cannot be
    // read or is beyond the bounds is reported and left alone, as is any file when
    // `change` fails.
    using Change = std::function<IoResult(IniFile& file, bool existed)>;
    static IoResult update(const std::string& path, const Change& change);

private:
    // How a line ends, as read; new lines end in CR LF.
    enum class LineEnd : unsigned char { None, CrLf, Lf, Cr };
    static std::string_view lineEndBytes(LineEnd e);

    struct Line {
        std::string text;            // the line without its line end, as read or written
        LineEnd eol = LineEnd::CrLf; // None only for a last line read without one
        bool isEntry = false;
        std::string key;   // trimmed key when isEntry
        std::string value; // trimmed, unquoted value when isEntry
    };
    struct Section {
        bool hasHeader = false; // false only for the lines before the first header
        std::string name;       // trimmed name
        std::string header;     // the header line as read
        LineEnd headerEol = LineEnd::CrLf;
        std::vector<Line> lines;
    };

    const Section* findSection(std::string_view name) const;
    Section* findSection(std::string_view name);
    static Line parseLine(std::string text, LineEnd eol = LineEnd::CrLf);
    // Fails when the file would be beyond the reader's bounds.
    IoResult checkBounds(const std::string& bytes) const;

    std::vector<Section> m_sections;
};

struct IniLoad {
    IoResult status;
    IniFile file;
    bool existed = false; // the file was there
    bool holdsNul = false; // a NUL byte was read: no text file
};

// Integer rule of the file: "0x"/"0X" and at least one more character -> hexadecimal,
// otherwise decimal with an optional sign; nullopt for anything else or outside 32 bits.
std::optional<int> parseProfileInt(std::string_view text);

} // namespace lx40
