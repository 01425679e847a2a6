// A scratch folder for one test, removed with everything in it however the test ends (files
// made read-only or folders without rights included), and the whole-file reads and writes the
// tests check with.
#pragma once

#include <filesystem>
#include <string>

namespace lx40::test {

class TempDir {
public:
    // A new empty folder in the system's temporary folder, named `prefix`-<random>; throws
    // std::runtime_error when none can be made.
    explicit TempDir(const std::string& prefix = "lx40-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (m_path / name).string(); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The bytes of a file ("" when it cannot be read).
std::string readAll(const std::string& path);
// Replaces a file's bytes.
void writeAll(const std::string& path, const std::string& bytes);

// A file of the repository's fixtures (tests/fixtures), by its path below that folder.
std::string fixture(const std::string& relative);

} // namespace lx40::test
