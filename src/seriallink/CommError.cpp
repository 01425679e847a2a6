#include "seriallink/CommError.h"

#include <cerrno>
#include <cstring>

namespace lx40 {

std::string CommError::Describe() const {
    if (path.empty())
        return text;
    return path + ": " + text;
}

CommError CommError::FromErrno(int err, std::string_view call, std::string_view path) {
    CommError e;
    e.code = err == 0 ? EIO : err;
    e.call = std::string(call);
    e.path = std::string(path);
    char buf[256];
    // GNU strerror_r returns the text (which may not be buf).
    e.text = ::strerror_r(e.code, buf, sizeof buf);
    switch (e.code) {
    case EBUSY:
        e.text += " (the port is held by another program)";
        break;
    case EACCES:
    case EPERM:
        e.text += " (is the user in the group that owns the port, usually dialout? To join it: "
                  "sudo usermod -aG dialout $USER, then log in again)";
        break;
    case ENOTTY:
        e.text += " (not a serial port)";
        break;
    default:
        break;
    }
    return e;
}

} // namespace lx40
