// The environment the end-to-end tests give lx40: a clean copy of the test's own, without alias
// files or LX40_ variables, over the fixture device tree, plus what a test adds.
#pragma once

#include "settings/TempDir.h"

#include <string>
#include <unistd.h> // environ
#include <vector>

namespace lx40::test {

inline const std::string kOldKernel = std::string(LX40_FIXTURES_DIR) + "/tty/oldkernel";

// A clean copy of the environment (no alias file, fixture device tree) plus `env`.
struct Environment {
    explicit Environment(const TempDir& dir, const std::vector<std::string>& env = {}) {
        for (char** e = environ; *e; ++e) {
            const std::string v = *e;
            if (v.rfind("LX40_", 0) != 0 && v.rfind("HOME=", 0) != 0 &&
                v.rfind("XDG_CONFIG_HOME=", 0) != 0)
                vars.push_back(v);
        }
        vars.push_back("HOME=" + dir.file("home"));
        vars.push_back("LX40_SYSROOT=" + kOldKernel);
        vars.insert(vars.end(), env.begin(), env.end());
        for (std::string& v : vars)
            ptrs.push_back(v.data());
        ptrs.push_back(nullptr);
    }
    char* const* envp() { return ptrs.data(); }
    std::vector<std::string> vars;
    std::vector<char*> ptrs;
};

} // namespace lx40::test
