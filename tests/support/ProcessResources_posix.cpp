/*
 * Counts the entries of a folder under /proc/self, one per open descriptor or thread. Names
 * starting with a dot are skipped, and a folder that cannot be opened counts as 0.
 */
#include "support/ProcessResources.h"

#include <dirent.h>

namespace lx40::test {
namespace {

int CountEntries(const char* dir) {
    int n = 0;
    if (DIR* d = ::opendir(dir)) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        ::closedir(d);
    }
    return n;
}

} // namespace

int OpenDescriptors() {
    return CountEntries("/proc/self/fd") - 1; // minus opendir's own
}

int Threads() {
    return CountEntries("/proc/self/task");
}

} // namespace lx40::test
