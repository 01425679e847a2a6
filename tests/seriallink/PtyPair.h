// A pseudo terminal for serial tests: the component opens the slave path, the test reads what
// arrives at the master.
#pragma once

#include <cerrno>
#include <chrono>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <unistd.h>

extern "C" int openpty(int* amaster, int* aslave, char* name, const void* termp, const void* winp);

namespace lx40::test {

struct PtyPair {
    int master = -1;
    std::string slavePath;

    PtyPair() {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            slavePath = name;
            ::close(slave); // the component opens it by path
            ::fcntl(master, F_SETFD, FD_CLOEXEC);
            // Raw at the far end too, so that bytes come back unchanged.
            ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyPair() {
        if (master >= 0)
            ::close(master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // Reads from the master until want bytes came or nothing more arrived for quietMs. While no
    // one has the slave open the master reports a hang-up; that only means "nothing yet".
    std::string ReadSome(std::size_t want, int quietMs = 500) const {
        std::string got;
        char buf[4096];
        auto quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
        while (got.size() < want && std::chrono::steady_clock::now() < quietUntil) {
            struct pollfd p = {master, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0)
                continue;
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n > 0) {
                got.append(buf, static_cast<std::size_t>(n));
                quietUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(quietMs);
            } else {
                ::usleep(5000); // EIO (no slave yet or any more), EAGAIN, EINTR
            }
        }
        return got;
    }
};

inline int CountEntries(const char* dir) {
    int n = 0;
    if (DIR* d = ::opendir(dir)) {
        while (const dirent* e = ::readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        ::closedir(d);
    }
    return n;
}

inline int OpenDescriptors() {
    return CountEntries("/proc/self/fd") - 1;
} // minus opendir's own
inline int Threads() {
    return CountEntries("/proc/self/task");
}

} // namespace lx40::test
