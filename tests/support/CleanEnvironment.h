// The environment a program under test starts with: this process's own without anything that
// would lead it to the user's files or ports (no LX40_ variable, no XDG_CONFIG_HOME, HOME a
// folder "home" in the test's temporary tree), then the variables the test adds, in order:
// those of the whole test file, then those of the case.
#pragma once

#include "support/TempDir.h"

#include <string>
#include <vector>

namespace lx40::test {

class CleanEnvironment {
public:
    explicit CleanEnvironment(const TempDir& dir, const std::vector<std::string>& added = {},
                              const std::vector<std::string>& more = {});
    CleanEnvironment(const CleanEnvironment&) = delete;
    CleanEnvironment& operator=(const CleanEnvironment&) = delete;

    // Null-ended, for posix_spawn; valid while the object lives.
    char* const* envp() { return m_ptrs.data(); }

private:
    std::vector<std::string> m_vars;
    std::vector<char*> m_ptrs;
};

} // namespace lx40::test
