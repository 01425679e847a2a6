// readWholeFile and updateFile on POSIX (Linux): see AtomicFile.h for what they promise.
#include "settings/AtomicFile.h"
#include "settings/InPlaceSaveSteps.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/falloc.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace lx40 {

namespace {

// Owns one file descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& o) noexcept : m_fd(std::exchange(o.m_fd, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            reset();
            m_fd = std::exchange(o.m_fd, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset() {
        // close() must not be retried on Linux, even after EINTR.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

Fd openAt(int dirFd, const std::string& path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::openat(dirFd, path.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return Fd(fd);
}

// 0 when locked, or when the file system keeps no such locks (some network file systems):
// a save there goes on unlocked rather than not at all. Else errno.
int lockExclusive(int fd) {
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == EBADF || errno == EINVAL)
            return 0;
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

std::string dirOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file really read and written: symbolic links followed, also a dangling one (its
// target is then the file to create). A relative target counts from the link's folder.
int resolveLinks(const std::string& path, std::string& out) {
    std::string p = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            out = p;
            return 0;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        target.resize(static_cast<std::size_t>(n));
        if (target.empty())
            return ENOENT;
        p = target.front() == '/' ? target : dirOf(p) + "/" + target;
    }
    return ELOOP;
}

// Reads the rest of `fd`; 0, an errno value, or EFBIG when more than maxBytes are there.
int readAll(int fd, std::size_t sizeHint, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    const std::size_t cap = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    bytes.resize(std::min(sizeHint + 1, cap));
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() >= cap)
                break; // beyond the bound
            bytes.resize(std::min(bytes.size() * 2 + 4096, cap));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return got > maxBytes ? EFBIG : 0;
}

int writeAll(int fd, std::string_view bytes, off_t offset = -1) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes.data() + done, bytes.size() - done)
                                     : ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                                offset + static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int syncFd(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

// The journal of an in-place save: the new bytes, kept on the file itself (every hard link
// and every reader sees it) from before the first byte is overwritten until the new bytes are
// all in place. While it is there it is the file's content.
constexpr const char* kJournalAttribute = "user.lx40.journal";

inplace::SaveStepHook g_saveStepHook = nullptr;

void reached(inplace::SaveStep step) {
    if (g_saveStepHook)
        g_saveStepHook(step);
}

// The journal's bytes: 0 and `bytes` set, ENODATA when there is none, or another errno.
int readJournal(int fd, std::string& bytes) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::fgetxattr(fd, kJournalAttribute, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? ENODATA : errno;
        bytes.resize(static_cast<std::size_t>(size));
        const ssize_t n = ::fgetxattr(fd, kJournalAttribute, bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(static_cast<std::size_t>(n));
            return 0;
        }
        if (errno != ERANGE) // grown meanwhile: ask again
            return errno == ENOTSUP ? ENODATA : errno;
    }
    return EAGAIN;
}

// A shared lock for a reader, so that it never reads a save in progress; a holder that never
// lets go delays it for 2 s at most (the journal still gives it the right bytes).
void lockShared(int fd) {
    for (int i = 0; i < 200; ++i) {
        if (::flock(fd, LOCK_SH | LOCK_NB) == 0 || errno != EWOULDBLOCK)
            return;
        ::usleep(10000);
    }
}

// Where the file system keeps no attribute that large (ext4 takes about 4 KiB), the journal is
// a file beside the path saved, named after the file's identity, made whole before it gets its
// name. Readers and saves through that folder find it.
std::string journalFileName(const struct stat& st) {
    return ".lx40-journal-" + std::to_string(static_cast<unsigned long long>(st.st_dev)) + "-" +
           std::to_string(static_cast<unsigned long long>(st.st_ino));
}

// The journal of the file `fd` (attribute, else the file beside it in `dir`): 0 and `bytes`,
// ENODATA when there is none, or another errno.
int readAnyJournal(int fd, const std::string& dir, std::string& bytes) {
    const int err = readJournal(fd, bytes);
    if (err != ENODATA)
        return err;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return errno;
    const std::string path = dir + "/" + journalFileName(st);
    int jfd;
    do {
        jfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (jfd < 0 && errno == EINTR);
    if (jfd < 0)
        return errno == ENOENT ? ENODATA : errno;
    // Another user's file beside it is no journal of ours, unless that user owns the file (or
    // is this reader, or root).
    struct stat js {};
    const bool trusted = ::fstat(jfd, &js) == 0 && S_ISREG(js.st_mode) &&
                         (js.st_uid == st.st_uid || js.st_uid == ::geteuid() || js.st_uid == 0);
    if (!trusted) {
        ::close(jfd);
        return ENODATA;
    }
    std::string text;
    int rerr = 0;
    for (;;) {
        char buf[65536];
        const ssize_t n = ::read(jfd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            rerr = errno;
        if (n <= 0)
            break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(jfd);
    if (rerr != 0)
        return rerr;
    bytes = std::move(text);
    return 0;
}

// Attributes a rename would drop (ACLs, user attributes); security labels are set anew
// for the new file by the system and do not count, nor does a journal of ours.
bool hasOwnAttributes(int fd) {
    char names[4096];
    const ssize_t n = ::flistxattr(fd, names, sizeof names);
    if (n < 0)
        return errno == ERANGE; // too many to list: assume they matter
    for (ssize_t i = 0; i < n;) {
        const std::string_view name(names + i);
        if (!name.empty() && name.rfind("security.", 0) != 0 && name != kJournalAttribute)
            return true;
        i += static_cast<ssize_t>(name.size()) + 1;
    }
    return false;
}

// Where the file lives. With the folder open (`dirFd`) names are relative to it; without
// (a folder that may not be read) they are whole paths from the working folder.
struct Place {
    int dirFd = AT_FDCWD;
    std::string target; // as resolved, for messages
    std::string dir;    // folder, relative to dirFd
    std::string name;   // file, relative to dirFd
    std::string temp;   // the save's temporary name, relative to dirFd
};

// One short name per target, so that the name always fits and a killed save's leftover is
// found (and removed) by the next save of the same file, which holds the lock.
std::string tempNameFor(const std::string& name) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : name) {
        h ^= c;
        h *= 1099511628211ull;
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, ".lx40-%016llx.tmp", static_cast<unsigned long long>(h));
    return buf;
}

struct Temp {
    Fd fd;
    bool named = false; // a named temporary file exists and must be removed on failure
};

void discard(const Place& p, Temp& t) {
    t.fd.reset();
    if (t.named)
        ::unlinkat(p.dirFd, p.temp.c_str(), 0);
    t.named = false;
}

// An unnamed temporary file in the folder, or where the file system has none, a named one.
int openTemp(const Place& p, mode_t mode, Temp& t) {
    ::unlinkat(p.dirFd, p.temp.c_str(), 0); // a killed save's leftover
    t.fd = openAt(p.dirFd, p.dir, O_TMPFILE | O_WRONLY, mode);
    if (t.fd)
        return 0;
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return errno;
    t.fd = openAt(p.dirFd, p.temp, O_WRONLY | O_CREAT | O_EXCL, mode);
    if (!t.fd)
        return errno;
    t.named = true;
    return 0;
}

// Gives an unnamed temporary file the name `name`; 0 or errno.
int linkUnnamed(const Place& p, const Temp& t, const std::string& name) {
    const std::string proc = "/proc/self/fd/" + std::to_string(t.fd.get());
    if (::linkat(AT_FDCWD, proc.c_str(), p.dirFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int err = errno;
    if (err == EEXIST)
        return err;
    // Without /proc: linking a descriptor needs the right to look up any file.
    if (::linkat(t.fd.get(), "", p.dirFd, name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    return err;
}

void syncFolder(const Place& p) {
    // Makes the new name durable; a failure here no longer endangers the data.
    if (p.dirFd != AT_FDCWD) {
        ::fsync(p.dirFd);
        return;
    }
    Fd d = openAt(AT_FDCWD, p.dir, O_RDONLY | O_DIRECTORY);
    if (d)
        ::fsync(d.get());
}

// Puts the written temporary file in place of the target: a name first, then the rename,
// which is all-or-nothing.
IoResult publish(const Place& p, Temp& t) {
    if (!t.named) {
        if (const int err = linkUnnamed(p, t, p.temp); err != 0)
            return IoResult::fromErrno(IoError::Replace, p.target, err);
        t.named = true;
    }
    if (::renameat(p.dirFd, p.temp.c_str(), p.dirFd, p.name.c_str()) != 0) {
        const int err = errno;
        discard(p, t);
        return IoResult::fromErrno(IoError::Replace, p.target, err);
    }
    t.named = false;
    t.fd.reset();
    syncFolder(p);
    return IoResult::success();
}

// Writes and flushes the bytes into the temporary file.
IoResult fill(const Place& p, Temp& t, std::string_view bytes) {
    int err = writeAll(t.fd.get(), bytes);
    if (err == 0)
        err = syncFd(t.fd.get());
    if (err != 0) {
        discard(p, t);
        return IoResult::fromErrno(IoError::Write, p.target, err);
    }
    return IoResult::success();
}

// Creates the file, never over one that another save created meanwhile (EEXIST then).
IoResult createNew(const Place& p, std::string_view bytes) {
    Temp t;
    if (const int err = openTemp(p, 0666, t); err != 0)
        return IoResult::fromErrno(IoError::Create, p.target, err);
    if (IoResult r = fill(p, t, bytes); !r.ok())
        return r;
    if (t.named) {
        const int err =
            ::linkat(p.dirFd, p.temp.c_str(), p.dirFd, p.name.c_str(), 0) == 0 ? 0 : errno;
        discard(p, t);
        if (err != 0)
            return IoResult::fromErrno(IoError::Create, p.target, err);
        syncFolder(p);
        return IoResult::success();
    }
    if (const int err = linkUnnamed(p, t, p.name); err != 0)
        return IoResult::fromErrno(IoError::Create, p.target, err);
    t.fd.reset();
    syncFolder(p);
    return IoResult::success();
}

// Rewrites the file itself. Its space is reserved first (without changing its size), so
// that a full disk fails before anything is overwritten. The new bytes are first kept as the
// file's journal (one attribute, set whole or not at all, and flushed): a save killed at any
// later step leaves the journal, which readers take as the content and the next save completes.
IoResult rewriteInPlace(const Place& p, int fd, const struct stat& st, std::string_view bytes) {
    if (!bytes.empty() &&
        ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        errno != EOPNOTSUPP && errno != ENOSYS && errno != EINTR)
        return IoResult::fromErrno(IoError::Write, p.target, errno);
    const std::string journalName =
        p.dirFd == AT_FDCWD ? p.dir + "/" + journalFileName(st) : journalFileName(st);
    bool journalFile = false;
    int err = 0;
    if (::fsetxattr(fd, kJournalAttribute, bytes.data(), bytes.size(), 0) != 0) {
        // No room for the attribute: a journal file, made whole before it gets its name.
        const int attrErr = errno;
        Temp t;
        err = openTemp(p, 0600, t);
        if (err == 0 && t.named) { // a named temporary could be taken half written
            discard(p, t);
            err = EOPNOTSUPP;
        }
        if (err == 0 && ::fchown(t.fd.get(), st.st_uid, static_cast<gid_t>(-1)) != 0 &&
            ::geteuid() == 0)
            err = errno;
        if (err == 0)
            err = writeAll(t.fd.get(), bytes);
        if (err == 0)
            err = syncFd(t.fd.get());
        if (err == 0) {
            ::unlinkat(p.dirFd, journalName.c_str(), 0); // a killed save's, already rolled in
            err = linkUnnamed(p, t, journalName);
        }
        if (err != 0) {
            IoResult r =
                IoResult::refused(IoError::Write, p.target, IoRefusal::NoJournal, bytes.size());
            r.err = err;
            r.err2 = attrErr;
            return r;
        }
        journalFile = true;
        syncFolder(p);
    } else {
        err = syncFd(fd);
    }
    reached(inplace::SaveStep::JournalKept);
    const std::size_t half = bytes.size() / 2;
    if (err == 0)
        err = writeAll(fd, bytes.substr(0, half), 0);
    reached(inplace::SaveStep::HalfWritten);
    if (err == 0)
        err = writeAll(fd, bytes.substr(half), static_cast<off_t>(half));
    reached(inplace::SaveStep::Written);
    while (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        if (errno != EINTR)
            err = errno;
    }
    reached(inplace::SaveStep::Truncated);
    if (err == 0)
        err = syncFd(fd);
    reached(inplace::SaveStep::Synced);
    if (err != 0)
        return IoResult::fromErrno(IoError::Write, p.target, err); // the journal stays
    // The content is the journal's now.
    if (journalFile) {
        ::unlinkat(p.dirFd, journalName.c_str(), 0);
        syncFolder(p);
    } else {
        ::fremovexattr(fd, kJournalAttribute);
    }
    reached(inplace::SaveStep::JournalRemoved);
    return IoResult::success();
}

IoResult replaceExisting(const Place& p, int fd, const struct stat& st, std::string_view bytes) {
    // A rename makes a new file: only where that file can be the same in every respect.
    if (st.st_nlink == 1 && !hasOwnAttributes(fd)) {
        Temp t;
        const int err = openTemp(p, 0600, t);
        if (err == 0) {
            struct stat ts {};
            const bool sameOwner =
                ::fstat(t.fd.get(), &ts) == 0 && ts.st_uid == st.st_uid && ts.st_gid == st.st_gid;
            if ((sameOwner || ::fchown(t.fd.get(), st.st_uid, st.st_gid) == 0) &&
                ::fchmod(t.fd.get(), st.st_mode & 07777) == 0) {
                if (IoResult r = fill(p, t, bytes); !r.ok())
                    return r;
                return publish(p, t);
            }
            discard(p, t); // the owner cannot be kept: write in place
        } else if (err != EACCES && err != EPERM && err != EROFS) {
            return IoResult::fromErrno(IoError::Create, p.target, err);
        }
        // A folder the user may not write: the file itself is writable, so write in place.
    }
    return rewriteInPlace(p, fd, st, bytes);
}

} // namespace

void inplace::setSaveStepHook(SaveStepHook hook) {
    g_saveStepHook = hook;
}

FileRead readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    // Refuse FIFOs and devices before opening them (an open can block or act on a line).
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        r.existed = true;
        r.status = IoResult::refused(IoError::NotRegular, path, IoRefusal::NotRegular);
        return r;
    }
    Fd fd = openAt(AT_FDCWD, path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!fd) {
        if (errno != ENOENT)
            r.status = IoResult::fromErrno(IoError::Open, path, errno);
        return r; // a missing file reads as an empty one
    }
    r.existed = true;
    if (::fstat(fd.get(), &st) != 0) {
        r.status = IoResult::fromErrno(IoError::Read, path, errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = IoResult::refused(IoError::NotRegular, path, IoRefusal::NotRegular);
        return r;
    }
    lockShared(fd.get());
    // A save in place that was killed: the journal holds the new content.
    std::string target;
    if (resolveLinks(path, target) != 0)
        target = path;
    if (readAnyJournal(fd.get(), dirOf(target), r.bytes) == 0) {
        if (r.bytes.size() > maxBytes) {
            r.bytes.clear();
            r.status = IoResult::refused(IoError::TooLarge, path, IoRefusal::FileBytes, maxBytes);
        }
        return r;
    }
    const int err = readAll(fd.get(), static_cast<std::size_t>(st.st_size), maxBytes, r.bytes);
    if (err == EFBIG) {
        r.bytes.clear();
        r.status = IoResult::refused(IoError::TooLarge, path, IoRefusal::FileBytes, maxBytes);
    } else if (err != 0) {
        r.bytes.clear();
        r.status = IoResult::fromErrno(IoError::Read, path, err);
    }
    return r;
}

IoResult updateFile(const std::string& path, std::size_t maxBytes, const FileEdit& edit) {
    if (path.empty())
        return IoResult::refused(IoError::Invalid, "", IoRefusal::NoFileName);
    Place p;
    if (const int err = resolveLinks(path, p.target); err != 0)
        return IoResult::fromErrno(IoError::Open, path, err);
    if (baseOf(p.target).empty())
        return IoResult::fromErrno(IoError::Create, p.target, EISDIR);

    Fd dir = openAt(AT_FDCWD, dirOf(p.target), O_RDONLY | O_DIRECTORY);
    if (dir) {
        p.dirFd = dir.get();
        p.dir = ".";
        p.name = baseOf(p.target);
        p.temp = tempNameFor(p.name);
    } else if (errno == EACCES) {
        // A folder that may be entered but not read: names from the working folder.
        p.dir = dirOf(p.target);
        p.name = p.target;
        p.temp = p.dir + "/" + tempNameFor(baseOf(p.target));
    } else {
        return IoResult::fromErrno(IoError::Create, p.target, errno);
    }

    // The lock is the file's own (by its identity), so that every path to it shares it: hard
    // links in other folders, users who may not read the folder. A replacement by rename
    // leaves a waiting save the old file's lock: it finds the name moved on and locks the new
    // file. Creating a file locks the folder where it can; a save that cannot finds the file
    // created meanwhile (the new name is linked, never renamed over one) and starts again.
    // Each new attempt follows another save's completed replacement, so they end; the bound
    // only guards against a file system that never answers the same twice.
    constexpr int kMaxAttempts = 10000;
    for (int attempt = 0;; ++attempt) {
        if (attempt >= kMaxAttempts)
            return IoResult::fromErrno(IoError::Lock, p.target, EAGAIN);
        Fd fd;
        Fd folderLock;
        struct stat st {};
        bool existed = false;
        if (::fstatat(p.dirFd, p.name.c_str(), &st, 0) == 0) {
            if (!S_ISREG(st.st_mode))
                return IoResult::refused(IoError::NotRegular, p.target, IoRefusal::NotRegular);
            // Opened for writing as well: a file the user may not write is refused here.
            fd = openAt(p.dirFd, p.name, O_RDWR | O_NONBLOCK | O_NOCTTY);
            if (!fd) {
                if (errno == ENOENT)
                    continue;
                return IoResult::fromErrno(IoError::Write, p.target, errno);
            }
            if (::fstat(fd.get(), &st) != 0)
                return IoResult::fromErrno(IoError::Read, p.target, errno);
            if (!S_ISREG(st.st_mode))
                return IoResult::refused(IoError::NotRegular, p.target, IoRefusal::NotRegular);
            if (const int err = lockExclusive(fd.get()); err != 0)
                return IoResult::fromErrno(IoError::Lock, p.target, err);
            // Still the file under that name? Another save may have replaced it meanwhile.
            struct stat now {};
            if (::fstatat(p.dirFd, p.name.c_str(), &now, 0) != 0 || now.st_dev != st.st_dev ||
                now.st_ino != st.st_ino)
                continue;
            existed = true;
        } else if (errno != ENOENT) {
            return IoResult::fromErrno(IoError::Open, p.target, errno);
        } else if (dir) {
            folderLock = openAt(p.dirFd, ".", O_RDONLY | O_DIRECTORY);
            if (!folderLock)
                return IoResult::fromErrno(IoError::Lock, p.target, errno);
            if (const int err = lockExclusive(folderLock.get()); err != 0)
                return IoResult::fromErrno(IoError::Lock, p.target, err);
            if (::fstatat(p.dirFd, p.name.c_str(), &st, 0) == 0)
                continue; // created meanwhile: lock that file
        }

        std::string bytes;
        std::string leftJournal;
        if (existed) {
            // A killed save in place: its new bytes (a journal file is removed once saved).
            int err = readJournal(fd.get(), bytes);
            if (err == ENODATA) {
                err = readAnyJournal(fd.get(), dirOf(p.target), bytes);
                if (err == 0)
                    leftJournal = journalFileName(st);
            }
            if (err == ENODATA)
                err = readAll(fd.get(), static_cast<std::size_t>(st.st_size), maxBytes, bytes);
            else if (err == 0 && bytes.size() > maxBytes)
                err = EFBIG;
            if (err == EFBIG)
                return IoResult::refused(IoError::TooLarge, p.target, IoRefusal::FileBytes,
                                         maxBytes);
            if (err != 0)
                return IoResult::fromErrno(IoError::Read, p.target, err);
        }
        if (IoResult r = edit(bytes, existed); !r.ok())
            return r;
        if (bytes.size() > maxBytes)
            return IoResult::refused(IoError::TooLarge, p.target, IoRefusal::FileBytes, maxBytes)
                .savingTo(p.target);
        if (existed) {
            IoResult r = replaceExisting(p, fd.get(), st, bytes);
            if (r.ok() && !leftJournal.empty()) {
                const std::string name =
                    p.dirFd == AT_FDCWD ? p.dir + "/" + leftJournal : leftJournal;
                ::unlinkat(p.dirFd, name.c_str(), 0);
                syncFolder(p);
            }
            return r;
        }
        IoResult r = createNew(p, bytes);
        if (!r.ok() && r.error == IoError::Create && r.err == EEXIST)
            continue; // created meanwhile by a save that could not lock the folder
        return r;
    }
}

} // namespace lx40
