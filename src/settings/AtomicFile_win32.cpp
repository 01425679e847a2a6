// Whole-file replacement on Windows: the bytes go to a temporary file beside the target, are
// flushed to disk, and the temporary file replaces the target (ReplaceFile keeps the target's
// attributes and security; a new target is moved into place). A symbolic link is followed.
#include "settings/AtomicFile.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace lx40 {

namespace {

std::string systemText(DWORD err) {
    char* buffer = nullptr;
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, err, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = n != 0 && buffer != nullptr ? std::string(buffer, n) : std::string();
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.'))
        text.pop_back();
    return (text.empty() ? "system error" : text) + " (Windows error " + std::to_string(err) + ")";
}

IoResult fromWin32(const char* what, const std::string& path, DWORD err) {
    return IoResult::failure(std::string(what) + " " + path + ": " + systemText(err));
}

std::string dirOf(const std::string& path) {
    const auto sep = path.find_last_of("\\/");
    if (sep == std::string::npos)
        return ".";
    if (sep == 0 || (sep == 2 && path[1] == ':'))
        return path.substr(0, sep + 1);
    return path.substr(0, sep);
}

// The file that is really replaced: the target of a symbolic link, else the path itself.
std::string resolveTarget(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return path;
    char buf[MAX_PATH * 4];
    const DWORD n = GetFinalPathNameByHandleA(h, buf, sizeof buf, FILE_NAME_NORMALIZED);
    CloseHandle(h);
    if (n == 0 || n >= sizeof buf)
        return path;
    std::string resolved(buf, n);
    if (resolved.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + resolved.substr(8);
    if (resolved.rfind("\\\\?\\", 0) == 0)
        return resolved.substr(4);
    return resolved;
}

} // namespace

IoResult writeFileAtomically(const std::string& path, std::string_view bytes) {
    if (path.empty())
        return IoResult::failure("no file name given");
    const std::string target = resolveTarget(path);
    char temp[MAX_PATH + 1];
    if (GetTempFileNameA(dirOf(target).c_str(), "lx4", 0, temp) == 0)
        return fromWin32("cannot create a temporary file beside", target, GetLastError());

    HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    const auto fail = [&](const char* what, DWORD err) {
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        DeleteFileA(temp);
        return fromWin32(what, target, err);
    };
    if (h == INVALID_HANDLE_VALUE)
        return fail("cannot create a temporary file beside", GetLastError());
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr) || n == 0)
            return fail("cannot write", GetLastError());
        done += n;
    }
    if (!FlushFileBuffers(h))
        return fail("cannot flush", GetLastError());
    if (!CloseHandle(h)) {
        h = INVALID_HANDLE_VALUE;
        return fail("cannot write", GetLastError());
    }
    h = INVALID_HANDLE_VALUE;

    const bool exists = GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    const BOOL replaced =
        exists ? ReplaceFileA(target.c_str(), temp, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                              nullptr, nullptr)
               : MoveFileExA(temp, target.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!replaced)
        return fail("cannot replace", GetLastError());
    return IoResult::success();
}

} // namespace lx40
