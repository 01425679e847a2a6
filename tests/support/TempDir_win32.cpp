
#include "support/TempDir.h"

#include <windows.h>

#include <stdexcept>

namespace lx40::test {

TempDir::TempDir(const std::string& prefix) {
    wchar_t base[MAX_PATH + 1];
    if (GetTempPathW(MAX_PATH + 1, base) == 0)
        throw std::runtime_error("GetTempPath failed");
    for (int i = 0; i < 100 && m_path.empty(); ++i) {
        const std::filesystem::path d =
            std::filesystem::path(base) / (prefix + "-" + std::to_string(GetCurrentProcessId()) +
                                           "-" + std::to_string(i));
        if (CreateDirectoryW(d.c_str(), nullptr))
            m_path = d;
    }
    if (m_path.empty())
        throw std::runtime_error("CreateDirectory failed");
}

TempDir::~TempDir() {
    // Read-only files are not removed until the attribute is cleared. Names are taken wide, so
    // accented ones are removed too.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove_all(m_path, ec);
}

} // namespace lx40::test
