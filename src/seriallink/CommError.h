// The reason a serial operation failed: the errno value, the operating system's text for it,
// the call that failed and the device path it was made on. A plain value; any thread.
// Every errno of the serial link becomes a CommError in exactly one place (FromErrno).
#pragma once

#include <string>
#include <string_view>

namespace lx40 {

struct CommError {
    int code = 0;     // errno value; 0 means no error
    std::string call; // the operation that failed: "open", "flock", "write", ...
    std::string path; // the device path it was made on (may be empty)
    std::string text; // the operating system's text, with our own note where that helps

    explicit operator bool() const { return code != 0; }

    // "<path>: <text>" (or the text alone without a path), for messages to the user.
    std::string Describe() const;

    // From an errno value: the text is the operating system's.
    static CommError FromErrno(int err, std::string_view call, std::string_view path);
};

} // namespace lx40
