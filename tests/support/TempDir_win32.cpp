#include "support/TempDir.h"

#include <windows.h>

#include <stdexcept>

namespace lx40::test {

TempDir::TempDir(const std::string& prefix) {
    char base[MAX_PATH + 1];
    if (GetTempPathA(sizeof base, base) == 0)
        throw std::runtime_error("GetTempPath failed");
    for (int i = 0; i < 100 && m_path.empty(); ++i) {
        const std::string d = std::string(base) + prefix + "-" +
                              std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i);
        if (CreateDirectoryA(d.c_str(), nullptr))
            m_path = d;
    }
    if (m_path.empty())
        throw std::runtime_error("CreateDirectory failed");
}

TempDir::~TempDir() {
    // Read-only files are not removed until the attribute is cleared.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        SetFileAttributesA(it->path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(m_path, ec);
}

} // namespace lx40::test
