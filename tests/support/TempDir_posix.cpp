/*
 * Makes the scratch folder with mkdtemp, which puts the random name into the template itself, and
 * deletes the whole tree at the end.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace lx40::test {

TempDir::TempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(tmpl.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // Entries can be deleted only from a folder its owner may write and search.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

} // namespace lx40::test
