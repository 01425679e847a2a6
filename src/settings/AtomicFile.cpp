#include "settings/AtomicFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {

namespace {

int retryClose(int fd) {
    // close() must not be retried on Linux even after EINTR.
    return ::close(fd);
}

std::string dirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

// The file that is really replaced: the target of a symbolic link, else the path itself.
std::string resolveTarget(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char buf[PATH_MAX];
        if (::realpath(path.c_str(), buf) != nullptr)
            return buf;
    }
    return path;
}

mode_t newFileMode() {
    // Read the umask without a window in which it is changed for other threads' files:
    // /proc/self/status carries it; fall back to 022.
    mode_t mask = 022;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            unsigned m = 0;
            if (std::sscanf(line, "Umask: %o", &m) == 1) {
                mask = static_cast<mode_t>(m);
                break;
            }
        }
        std::fclose(f);
    }
    return 0666 & ~mask;
}

} // namespace

IoResult writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return IoResult::failure("no file name given");
    const std::string target = resolveTarget(path);
    std::string tmpl = target + ".XXXXXX";
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0)
        return IoResult::fromErrno("cannot create a temporary file beside", target, errno);

    auto fail = [&](const char* what, int err) {
        retryClose(fd);
        ::unlink(tmpl.c_str());
        return IoResult::fromErrno(what, target, err);
    };

    struct stat st {};
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    if (::fchmod(fd, mode) != 0)
        return fail("cannot set the permissions of the temporary file for", errno);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail("cannot write", errno);
        }
        done += static_cast<std::size_t>(n);
    }
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return fail("cannot flush", errno);
    }
    if (retryClose(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return IoResult::fromErrno("cannot write", target, err);
    }
    if (::rename(tmpl.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        return IoResult::fromErrno("cannot replace", target, err);
    }
    // Make the rename itself durable; a failure here no longer endangers the data.
    const int dfd = ::open(dirOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        retryClose(dfd);
    }
    return IoResult::success();
}

} // namespace lx40
