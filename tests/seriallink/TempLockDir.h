// Lock files of the tests go to a folder of their own: LX40_LOCK_DIR names a temporary folder
// for the whole test program (and the programs and children it starts), removed at its end.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace lx40::test {

class TempLockDir : public ::testing::Environment {
public:
    void SetUp() override {
        char dir[] = "/tmp/lx40-lock-XXXXXX";
        if (::mkdtemp(dir)) {
            m_dir = dir;
            ::setenv("LX40_LOCK_DIR", dir, 1);
        }
    }
    void TearDown() override {
        if (!m_dir.empty())
            std::filesystem::remove_all(m_dir);
    }

private:
    std::string m_dir;
};

// The folder (set once the test program runs).
inline std::string LockDir() {
    const char* env = std::getenv("LX40_LOCK_DIR");
    return env ? env : "";
}

// Registered once per test program that includes this header.
inline ::testing::Environment* const kTempLockDir =
    ::testing::AddGlobalTestEnvironment(new TempLockDir);

} // namespace lx40::test
