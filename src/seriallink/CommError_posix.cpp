#include "seriallink/CommError.h"

#include <cstring>

namespace lx40 {

std::string SystemErrnoText(int err) {
    char buf[256];
    // GNU strerror_r returns the text (which may not be buf).
    return ::strerror_r(err, buf, sizeof buf);
}

} // namespace lx40
