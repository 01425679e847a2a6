// IoResult: the outcome of a file operation of the settings core.
// A failed result carries a UTF-8 message naming the file and, where the operating
// system gave one, its reason (strerror). Plain value type; any thread.
#pragma once

#include <string>
#include <utility>

namespace lx40 {

struct IoResult {
    bool ok = true;
    std::string message; // empty when ok

    static IoResult success() { return {}; }
    static IoResult failure(std::string text) { return IoResult{false, std::move(text)}; }
    // "<what> <path>: <strerror(err)>"
    static IoResult fromErrno(const std::string& what, const std::string& path, int err);

    explicit operator bool() const { return ok; }
};

} // namespace lx40
