#include "seriallink/PortLockFile.h"

#include "system/ParseInteger.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lx40 {

namespace {

// "%10d\n" and what other writers add after it (a program and a user name); only the pid at
// the front is read.
constexpr std::size_t kMaxLockText = 256;

CommError BusyBy(const std::string& devicePath, pid_t pid) {
    CommError e = CommError::FromErrno(EBUSY, "lock", devicePath);
    if (pid > 0) {
        e.holderPid = pid;
        e.holderProgram = ProgramOf(pid);
    }
    return e;
}

// A lock file that tells no owner: it stands, and the refusal names it.
CommError BusyByLockFile(const std::string& devicePath, const std::string& lockPath,
                         const LockContent& content) {
    CommError e = BusyBy(devicePath, 0);
    e.lockFile = lockPath;
    e.lockFault =
        content.form == LockForm::Unreadable ? LockFault::Unreadable : LockFault::UnknownForm;
    return e;
}

// Writes our pid to a temporary file in dir and links it to lockPath, which fails with EEXIST
// when a lock is there: the file never exists half written. Returns 0 or errno.
int CreateLock(const std::string& dir, const std::string& lockPath) {
    const std::string temp = dir + "/LTMP.lx40." + std::to_string(getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return errno;
    char text[16];
    const int n = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    const bool written = ::write(fd, text, static_cast<std::size_t>(n)) == n;
    ::fchmod(fd, 0644); // readable for every program that checks it, whatever the umask
    ::close(fd);
    int err = written ? 0 : EIO;
    if (err == 0 && ::link(temp.c_str(), lockPath.c_str()) != 0)
        err = errno;
    ::unlink(temp.c_str());
    return err;
}

} // namespace

std::vector<std::string> LockDirectories() {
    if (const char* dir = std::getenv("LX40_LOCK_DIR"); dir && *dir)
        return {dir};
    std::vector<std::string> dirs;
    struct stat first {};
    for (const char* dir : {"/run/lock", "/var/lock"}) {
        struct stat st {};
        if (::stat(dir, &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        if (!dirs.empty() && st.st_dev == first.st_dev && st.st_ino == first.st_ino)
            continue; // /var/lock is a link to /run/lock
        if (dirs.empty())
            first = st;
        dirs.push_back(dir);
    }
    return dirs;
}

std::string LockFileName(const std::string& devicePath) {
    std::string name;
    if (devicePath.rfind("/dev/", 0) == 0) {
        name = devicePath.substr(5);
        for (char& c : name)
            if (c == '/')
                c = '_';
    } else {
        name = devicePath.substr(devicePath.find_last_of('/') + 1);
    }
    return "LCK.." + name;
}

LockContent ReadLockFile(const std::string& lockPath) {
    LockContent c;
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        c.form = errno == ENOENT ? LockForm::Absent : LockForm::Unreadable;
        c.error = errno;
        return c;
    }
    char buf[kMaxLockText];
    ssize_t n;
    do
        n = ::read(fd, buf, sizeof buf);
    while (n < 0 && errno == EINTR);
    const int readError = errno;
    ::close(fd);
    if (n < 0) {
        c.form = LockForm::Unreadable;
        c.error = readError;
        return c;
    }
    c.form = LockForm::Unknown;
    // The binary form: exactly the 4 bytes of an int in this machine's byte order. A pid is
    // below 2^24, so its high byte is 0, which no text form holds ("12\0\0" is 12849).
    if (n == 4 && std::memchr(buf, '\0', 4)) {
        std::int32_t pid = 0;
        std::memcpy(&pid, buf, sizeof pid);
        if (pid > 0) {
            c.form = LockForm::Pid;
            c.pid = static_cast<pid_t>(pid);
        }
        return c;
    }
    // The text forms: blanks, the pid's digits, then the end or a separator and whatever the
    // writer adds (" minicom root\n", "\r\n", trailing blanks).
    std::string_view text(buf, static_cast<std::size_t>(n));
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    const std::size_t digits = std::min(text.find_first_not_of("0123456789"), text.size());
    if (digits == 0 || digits > 10)
        return c;
    constexpr std::string_view kAfterPid(" \t\r\n\0", 5);
    if (digits < text.size() && kAfterPid.find(text[digits]) == std::string_view::npos)
        return c; // "12ab": no pid
    const auto pid = ParseInteger(text.substr(0, digits));
    if (pid && *pid > 0) {
        c.form = LockForm::Pid;
        c.pid = static_cast<pid_t>(*pid);
    }
    return c;
}

std::optional<pid_t> ReadLockOwner(const std::string& lockPath) {
    const LockContent c = ReadLockFile(lockPath);
    if (c.form != LockForm::Pid)
        return std::nullopt;
    return c.pid;
}

bool ProcessExists(pid_t pid) {
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

std::string ProgramOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(in, name) || name.empty())
        return "?";
    return name;
}

CommError PortLockFile::CheckFree(const std::string& devicePath,
                                  const std::vector<std::string>& dirs) {
    const std::string name = LockFileName(devicePath);
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/" + name;
        const LockContent content = ReadLockFile(path);
        switch (content.form) {
        case LockForm::Absent:
            break;
        case LockForm::Pid:
            if (ProcessExists(content.pid))
                return BusyBy(devicePath, content.pid);
            break; // stale
        case LockForm::Unreadable:
        case LockForm::Unknown:
            return BusyByLockFile(devicePath, path, content);
        }
    }
    return {};
}

CommError PortLockFile::Acquire(const std::string& devicePath,
                                const std::vector<std::string>& dirs) {
    Release();
    if (CommError busy = CheckFree(devicePath, dirs); !busy.ok())
        return busy;
    const std::string name = LockFileName(devicePath);
    for (const std::string& dir : dirs) {
        const std::string path = dir + "/" + name;
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int err = CreateLock(dir, path);
            if (err == 0) {
                m_path = path;
                return {};
            }
            if (err != EEXIST)
                break; // this folder takes no file: the next one may
            const LockContent content = ReadLockFile(path);
            if (content.form == LockForm::Absent)
                continue;                      // removed meanwhile
            if (content.form != LockForm::Pid) // its owner is unknown, so it stands
                return BusyByLockFile(devicePath, path, content);
            if (content.pid == getpid() || ProcessExists(content.pid))
                return BusyBy(devicePath, content.pid);
            ::unlink(path.c_str()); // stale: its process has ended
        }
    }
    return {};
}

void PortLockFile::Release() {
    if (m_path.empty())
        return;
    if (ReadLockOwner(m_path) == getpid())
        ::unlink(m_path.c_str());
    m_path.clear();
}

} // namespace lx40
