#include "settings/IoResult.h"

#include <cstring>

namespace lx40 {

IoResult IoResult::fromErrno(const std::string& what, const std::string& path, int err) {
    return failure(what + " " + path + ": " + std::strerror(err));
}

} // namespace lx40
