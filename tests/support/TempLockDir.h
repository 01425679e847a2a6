// Lock files of the tests go to a folder of their own: LX40_LOCK_DIR names a temporary folder
// for the whole test program (and the programs and children it starts), removed at its end.
// Linux tests only (the variable is set the POSIX way).
#pragma once

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace lx40::test {

class TempLockDir : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<TempDir>("lx40-lock");
        ::setenv("LX40_LOCK_DIR", m_dir->path().c_str(), 1);
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<TempDir> m_dir;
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
