// The lock files serial programs on Linux share: "LCK..<device>" (LCK..ttyUSB0, LCK..pts_3 for
// /dev/pts/3) in /run/lock or /var/lock, holding the owner's process id in ASCII (written so) or
// as the 4 bytes of a binary int (read too; some programs still write it). A file whose
// process no longer exists is stale and ignored. The folders are $LX40_LOCK_DIR when set (one
// folder; tests use a temporary one), else /run/lock and /var/lock. Owning thread only.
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

// The process id a lock file names: 0 when it names none, nullopt when it cannot be read.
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
    // pid; otherwise no error.
    static CommError CheckFree(const std::string& devicePath, const std::vector<std::string>& dirs);

    // Creates our lock file in the first folder that takes one, replacing a stale file. Busy
    // when a live process holds a lock; no error (and no file) when no folder can take one.
    CommError Acquire(const std::string& devicePath, const std::vector<std::string>& dirs);
    // Removes our file when it still names this process. Safe to call twice.
    void Release();
    // The file we hold, "" when none.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace lx40
