// Runs a piece of a test in a forked child, optionally as the user nobody, whom file mode
// bits bind even when the tests run as root.
#pragma once

#include <cerrno>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lx40::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;
// The child's exit status when it could not become nobody.
inline constexpr int kCannotDropRights = 99;

struct ChildRun {
    int status = -1;  // exit status, 128 + signal
    std::string text; // what the child wrote to its pipe
};

// Runs `fn` in a forked child, as nobody when `asNobody`; fn may write to the pipe it is
// given and returns the child's exit status.
inline ChildRun inChild(bool asNobody, const std::function<int(int pipeFd)>& fn) {
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (asNobody &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0))
            ::_exit(kCannotDropRights);
        ::_exit(fn(fds[1]));
    }
    ::close(fds[1]);
    ChildRun r;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0)
        r.text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int ws = 0;
    while (::waitpid(pid, &ws, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    return r;
}

} // namespace lx40::test
