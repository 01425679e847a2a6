/*
 * Copies the variables that pass a prefix check, appends the test's own, then builds the pointer
 * array that posix_spawn takes.
 */
#include "support/CleanEnvironment.h"

extern char** environ;

namespace lx40::test {

CleanEnvironment::CleanEnvironment(const TempDir& dir, const std::vector<std::string>& added,
                                   const std::vector<std::string>& more) {
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("LX40_", 0) != 0 && v.rfind("HOME=", 0) != 0 &&
            v.rfind("XDG_CONFIG_HOME=", 0) != 0)
            m_vars.push_back(v);
    }
    m_vars.push_back("HOME=" + dir.file("home"));
    m_vars.insert(m_vars.end(), added.begin(), added.end());
    m_vars.insert(m_vars.end(), more.begin(), more.end());
    // Pointers are taken last, because growing m_vars could move its strings.
    for (std::string& v : m_vars)
        m_ptrs.push_back(v.data());
    m_ptrs.push_back(nullptr);
}

} // namespace lx40::test
