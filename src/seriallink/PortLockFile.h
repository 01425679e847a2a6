// The lock files serial programs on Linux share: "LCK..<device>" (LCK..ttyUSB0, LCK..pts_3 for
// /dev/pts/3) in /run/lock or /var/lock, holding the owner's process id in ASCII (written so:
// "%10d\n") or as the 4 bytes of a binary int (read too; some programs still write it). A file
// whose process no longer exists is stale and replaced; a file that cannot be read, or read as
// none of the forms serial programs write, is never removed: its port is refused naming it.
// The folders are $LX40_LOCK_DIR when set (one folder; tests use a temporary one), else
// /run/lock and /var/lock. Owning thread only.
#pragma once

#include "seriallink/CommError.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lx40 {

// $LX40_LOCK_DIR, else those of /run/lock and /var/lock that exist (one when they are the same).
std::vector<std::string> LockDirectories();

// "LCK.." and the device path below /dev with '/' as '_' (the base name outside /dev).
std::string LockFileName(const std::string& devicePath);

// What a lock file says about its owner.
enum class LockForm {
    Absent,     // there is no such file
    Unreadable, // it exists but cannot be read (`error`)
    Pid,        // a process id (`pid` > 0) in a form serial programs write: ASCII digits, blanks
                // before them, and after them the end, or a blank, tab, CR, LF or NUL and
                // anything (a program or user name); or the 4 bytes of a binary int
    Unknown,    // readable, but in none of those forms (empty, no digits first, pid 0, ...)
};
struct LockContent {
    LockForm form = LockForm::Absent;
    pid_t pid = 0; // Pid: the owner
    int error = 0; // Unreadable: errno
};
LockContent ReadLockFile(const std::string& lockPath);

// The process id a lock file names in a known form; nullopt for any other content or none.
std::optional<pid_t> ReadLockOwner(const std::string& lockPath);

// Whether a process with this id exists (one of another user's counts).
bool ProcessExists(pid_t pid);

// The program name of a live process ("?" when unknown).
std::string ProgramOf(pid_t pid);

class PortLockFile {
public:
    PortLockFile() = default;
    ~PortLockFile() { Release(); }
    PortLockFile(const PortLockFile&) = delete;
    PortLockFile& operator=(const PortLockFile&) = delete;

    // The live lock of another process on devicePath in any of dirs: Busy with its program and
    // pid; a lock file that is unreadable or of no known form: Busy naming the file
    // (`lockFile`, `lockFault`); otherwise no error.
    static CommError CheckFree(const std::string& devicePath, const std::vector<std::string>& dirs);

    // Creates our lock file in the first folder that takes one, replacing a stale file (a known
    // form naming no live process). Busy as CheckFree says; no error (and no file) when no
    // folder can take one.
    CommError Acquire(const std::string& devicePath, const std::vector<std::string>& dirs);
    // Removes our file when it still names this process. Safe to call twice.
    void Release();
    // The file we hold, "" when none.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace lx40
