/*
 * Fetches the C library's errno text through strerror_s, using a local buffer.
 */
#include "seriallink/CommError.h"

#include <cstring>

namespace lx40 {

std::string SystemErrnoText(int err) {
    char buf[256];
    ::strerror_s(buf, sizeof buf, err);
    return buf;
}

} // namespace lx40
