#include "settings/IoResult.h"

#include <cstring>

namespace lx40 {

const char* ioErrorStep(IoError error) {
    switch (error) {
    case IoError::None:
        return "";
    case IoError::Open:
        return "cannot open";
    case IoError::Read:
    case IoError::NotRegular:
    case IoError::TooLarge:
        return "cannot read";
    case IoError::Create:
        return "cannot create";
    case IoError::Write:
        return "cannot write";
    case IoError::Replace:
        return "cannot replace";
    case IoError::Lock:
        return "cannot lock";
    case IoError::Invalid:
        return "cannot store";
    }
    return "";
}

IoResult IoResult::failure(std::string text) {
    IoResult r;
    r.error = IoError::Invalid;
    r.detail = text;
    r.message = std::move(text);
    return r;
}

IoResult IoResult::fromErrno(IoError error, const std::string& path, int err) {
    IoResult r;
    r.error = error;
    r.path = path;
    r.err = err;
    r.message = std::string(ioErrorStep(error)) + " " + path + ": " + std::strerror(err);
    return r;
}

IoResult IoResult::refused(IoError error, const std::string& path, std::string detail) {
    IoResult r;
    r.error = error;
    r.path = path;
    r.message = std::string(ioErrorStep(error)) + " " + path + ": " + detail;
    r.detail = std::move(detail);
    return r;
}

IoResult IoResult::withContext(const std::string& context) const {
    IoResult r = *this;
    if (!r.ok())
        r.message = context + r.message;
    return r;
}

} // namespace lx40
