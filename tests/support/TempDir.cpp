/*
 * Reads and writes whole files in binary mode, so line endings stay as they are, and builds
 * fixture paths below LX40_FIXTURES_DIR, a macro fixed at compile time.
 */
#include "support/TempDir.h"

#include <fstream>
#include <iterator>

namespace lx40::test {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string fixture(const std::string& relative) {
    return std::string(LX40_FIXTURES_DIR) + "/" + relative;
}

} // namespace lx40::test
