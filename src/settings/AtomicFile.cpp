#include "settings/AtomicFile.h"

#include <limits>

namespace lx40 {

IoResult writeFileAtomically(const std::string& path, std::string_view bytes) {
    // The old contents are not needed, but a file that cannot be read is still not replaced
    // blindly: the bound only keeps the read short.
    return updateFile(path, std::numeric_limits<std::size_t>::max(),
                      [bytes](std::string& content, bool) {
                          content.assign(bytes);
                          return IoResult::success();
                      });
}

} // namespace lx40
