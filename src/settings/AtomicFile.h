// Whole-file reads and saves of the settings core; the platform part lives in
// file_<platform>.cpp behind readWholeFile and updateFile.
// A reader sees the old or the new bytes of a save, never a mix, also after a save killed at
// any step; a save never leaves a stray file: the new bytes go to an unnamed temporary file
// beside the target and replace it by rename, unless a rename would lose the file's identity
// (owner, group, mode, ACLs, hard links) or the folder is not writable; then the file is
// rewritten in place after its space is reserved, with the new bytes kept as the file's
// journal (an extended attribute) until they are all in place (POSIX: readers and the next save
// take a journal left by a killed save as the content; a file system that keeps no such
// attribute refuses the in-place save). A file the user may not write is refused with the
// system's reason and left alone; symbolic links are followed, also a dangling one, whose
// target is created. updateFile holds an exclusive lock on the file itself from its read to
// its write (creating one, on its folder), so that concurrent updates of one file through any
// of its paths (other processes using it too) all land; readers take a shared lock. Blocking;
// any thread.
#pragma once

#include "settings/IoResult.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lx40 {

struct FileRead {
    IoResult status;
    std::string bytes;
    bool existed = false; // false (and status ok) for a file that is not there
};

// Reads a regular file of at most `maxBytes` without blocking on FIFOs or devices.
FileRead readWholeFile(const std::string& path, std::size_t maxBytes);

// Changes the file's bytes in place; a failure ends the update and nothing is written.
using FileEdit = std::function<IoResult(std::string& bytes, bool existed)>;

// Locks `path`, reads it as readWholeFile does, lets `edit` change the bytes and saves
// them, then unlocks. A file that cannot be read, or an edit that fails, writes nothing.
IoResult updateFile(const std::string& path, std::size_t maxBytes, const FileEdit& edit);

// Replaces the whole file (under the same lock and with the same guarantees).
IoResult writeFileAtomically(const std::string& path, std::string_view bytes);

} // namespace lx40
