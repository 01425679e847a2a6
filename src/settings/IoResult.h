// IoResult: the outcome of a file operation of the settings core, as fields: what went wrong
// (`error`), on which file (`path`), the operating system's reason (`err`, an errno value) and,
// for a refusal of our own, its kind (`refusal`) and arguments (`name`, `text`, `limit`, the
// code page's refusal). Describe() words it in English ("<step> <path>: <reason>"); the
// windows word the same fields in their language. ok() is true on success, as for every result
// type of the core. Plain value type; any thread.
#pragma once

#include "settings/Cp1250.h"

#include <cstddef>
#include <string>

namespace lx40 {

enum class IoError {
    None,
    Open,       // the file could not be opened (err)
    Read,       // reading failed (err)
    Create,     // the file or a temporary file beside it could not be created (err)
    Write,      // writing, flushing or resizing failed (err)
    Replace,    // the new contents could not be put in place (err)
    Lock,       // the file could not be locked against other saves (err)
    NotRegular, // a folder, FIFO or device where a file was expected
    TooLarge,   // beyond the reader's bounds (refusal FileBytes, FileLines or FileSections)
    Invalid,    // a name or value the format cannot hold (refusal says which)
};

// What was refused, with the arguments each kind reads.
enum class IoRefusal {
    None,         // nothing of our own: the system's reason (err), or success
    NotRegular,   // a folder, FIFO or device where a file was expected
    NoFileName,   // no file name was given
    FileBytes,    // the file is (when saving: would be) larger than `limit` bytes
    FileLines,    // the file has (would have) more than `limit` lines
    FileSections, // the file has (would have) more than `limit` sections
    NoJournal,    // the file cannot be rewritten safely in place: no journal of `limit`
                  // bytes (err: why no journal file beside it; err2: why not in its attributes,
                  // where ENOSPC, E2BIG or ERANGE is the file system's bound for attributes,
                  // about 4 KiB on ext4, not a full disk: AttributeTooSmall)
    SectionName,  // `text` cannot be a section name
    KeyName,      // `text` cannot be a key name
    LineBreak,    // the value of `name` holds a line break
    Unencodable,  // the value of `name` cannot be stored in code page 1250 (`encoding`)
    UnknownKey,   // `name` is no key of the settings
    NotAValue,    // `text` is not a value of `name`: 0 to `limit` are
    NotAFlag,     // `text` is not a value of `name`: 0 or 1 are
    TextLength,   // `text`, the error text, is longer than `limit` characters
    NoFolder,     // the folder `name` could not be created
    Encoding,     // the file is written in `text` ("UTF-16LE", "UTF-16BE": its byte-order
                  // mark), not in code page 1250: it is neither read nor rewritten
};

struct IoResult {
    IoError error = IoError::None;
    std::string path;       // the file concerned, when there is one
    int err = 0;            // errno, 0 when the system gave no reason
    int err2 = 0;           // NoJournal: the second errno
    std::string systemText; // the system's own words for err where it has them (Windows)
    IoRefusal refusal = IoRefusal::None;
    std::string name;       // the key or folder a refusal concerns
    std::string text;       // the refused text
    std::size_t limit = 0;  // the bound a refusal names
    Cp1250Encoded encoding; // Unencodable: what the code page refused
    bool saving = false;    // the failure stopped a save of `path` ("cannot save")
    bool unchanged = false; // the file was left as it was

    static IoResult success() { return {}; }
    // "<step> <path>: <strerror(err)>"
    static IoResult fromErrno(IoError error, const std::string& path, int err);
    // A refusal of a file: NotRegular, NoFileName, NoJournal, Encoding (error Read, `text`
    // set by the caller), or a bound (FileBytes, FileLines, FileSections: error TooLarge,
    // `limit`).
    static IoResult refused(IoError error, const std::string& path, IoRefusal refusal,
                            std::size_t limit = 0);
    // A refusal of a name or value, of no particular file.
    static IoResult invalid(IoRefusal refusal, std::string name, std::string text = {},
                            std::size_t limit = 0);
    // The value of `key` holds what the code page cannot store.
    static IoResult unencodable(std::string key, const Cp1250Encoded& encoding);

    // The same failure as one that stopped saving `file` (it gets the file when it named none).
    IoResult savingTo(const std::string& file) const;
    // The same failure, noting that the file kept its contents.
    IoResult leftUnchanged() const;

    // True when the operation succeeded, as for every result type of the core.
    bool ok() const { return error == IoError::None; }
    // The English text: "<step> <path>: <reason>[ (the file was left unchanged)]"; empty when
    // ok.
    std::string Describe() const;
};

// Whether a failure to set an attribute of `err` means that the file system takes no
// attribute that large (its bound, not a full disk).
bool AttributeTooSmall(int err);

// The English verb phrase of a step: "cannot open", "cannot write", ...
const char* ioErrorStep(IoError error);

// "4 MiB" for whole MiB, else "<n> bytes".
std::string describeBound(std::size_t bytes);

} // namespace lx40
