// IoResult: the outcome of a file operation of the settings core.
// A failure says what went wrong (`error`), on which file (`path`) and, where the operating
// system gave one, its reason (`err`, an errno value); `message` is the English text made
// from them ("<step> <path>: <reason>"), which other layers may render in their own words
// from the fields instead. Plain value type; any thread.
#pragma once

#include <string>
#include <utility>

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
    TooLarge,   // beyond the reader's bounds; `detail` names the bound
    Invalid,    // a name or value the format cannot hold; `detail` says which
};

struct IoResult {
    std::string message; // empty when ok
    IoError error = IoError::None;
    std::string path;   // the file concerned, when there is one
    int err = 0;        // errno, 0 when the system gave no reason
    std::string detail; // English words for NotRegular, TooLarge and Invalid

    static IoResult success() { return {}; }
    // A refusal that concerns no particular file step (message = detail = text).
    static IoResult failure(std::string text);
    // "<step> <path>: <strerror(err)>"
    static IoResult fromErrno(IoError error, const std::string& path, int err);
    // "<step> <path>: <detail>"
    static IoResult refused(IoError error, const std::string& path, std::string detail);

    // The same failure, its message prefixed with `context` (e.g. "cannot save x: ").
    IoResult withContext(const std::string& context) const;

    // True when the operation succeeded, as for every result type of the core.
    bool ok() const { return error == IoError::None; }
};

// The English verb phrase of a step: "cannot open", "cannot write", ...
const char* ioErrorStep(IoError error);

} // namespace lx40
