// A scratch folder for one test, removed with everything in it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace lx40::test {

class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the six X characters inside the buffer it is given, so the name has to
        // sit in a writable string, and it is the finished folder name only after the call has
        // succeeded.
        std::string tmpl = (std::filesystem::temp_directory_path() / "lx40-test-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        // Owner rights are put back first, because a test may have taken them from the folder and
        // its entries could then not be removed. The error_code overloads keep the destructor from
        // throwing.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

inline std::string readAll(const std::string& path) {
    // Binary mode keeps line ends and high bytes as stored. A file that can't be opened reads as
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string fixture(const std::string& relative) {
    return std::string(LX40_FIXTURES_DIR) + "/" + relative;
}

} // namespace lx40::test
