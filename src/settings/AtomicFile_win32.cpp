// Whole-file reads and saves on Windows. An update opens the file with every sharing mode (so
// that readers and the replacement are not blocked), takes an exclusive byte-range lock that
// other updates wait for, checks that the name still leads to the locked file, reads, edits,
// and writes the new bytes to a temporary file beside it that replaces the file (ReplaceFile
// keeps its attributes, security and streams). Where the folder takes no new file, the file
// is rewritten in place. Device names (COM1, NUL, \\.\...) are refused without being opened.
// Paths are UTF-8 here and reach the system as UTF-16 (the wide calls), whatever the code page.
#include "settings/AtomicFile.h"
#include "system/WideText.h"
#include "system/Win32ErrorText.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <string>

namespace lx40 {

namespace {

int errnoFor(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    default:
        return EIO;
    }
}

// Like IoResult::fromErrno, with the system's own text for a Win32 error.
IoResult fromWin32(IoError error, const std::string& path, DWORD err) {
    IoResult r = IoResult::fromErrno(error, path, errnoFor(err));
    r.systemText = Win32ErrorText(err);
    return r;
}

class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : m_h(h) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            m_h = o.m_h;
            o.m_h = INVALID_HANDLE_VALUE;
        }
        return *this;
    }
    explicit operator bool() const { return m_h != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_h; }
    void reset() {
        if (m_h != INVALID_HANDLE_VALUE)
            CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

std::wstring wide(const std::string& path) {
    return Utf16FromUtf8(path);
}

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(wide(path).c_str());
}

HANDLE openFile(const std::string& path, DWORD access, DWORD flags) {
    return CreateFileW(wide(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING, flags,
                       nullptr);
}

std::string dirOf(const std::string& path) {
    const auto sep = path.find_last_of("\\/");
    if (sep == std::string::npos)
        return ".";
    if (sep == 0 || (sep == 2 && path[1] == ':'))
        return path.substr(0, sep + 1);
    return path.substr(0, sep);
}

std::string baseOf(const std::string& path) {
    const auto sep = path.find_last_of("\\/:");
    return sep == std::string::npos ? path : path.substr(sep + 1);
}

// A name that opens a device instead of a file: the device namespaces, and the reserved names
// (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$) whatever their folder and extension.
bool isDeviceName(const std::string& path) {
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0 ||
        path.rfind("\\\\?\\GLOBALROOT", 0) == 0)
        return true;
    std::string stem = baseOf(path);
    stem = stem.substr(0, stem.find('.'));
    while (!stem.empty() && (stem.back() == ' ' || stem.back() == '.'))
        stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL" || stem == "CONIN$" ||
        stem == "CONOUT$")
        return true;
    return stem.size() == 4 && (stem.rfind("COM", 0) == 0 || stem.rfind("LPT", 0) == 0) &&
           (std::isdigit(static_cast<unsigned char>(stem[3])) != 0);
}

// The file a name leads to: the target of a symbolic link, else the name itself.
std::string resolveTarget(const std::string& path) {
    const DWORD attributes = attributesOf(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return path;
    Handle h(openFile(path, 0, FILE_FLAG_BACKUP_SEMANTICS));
    if (!h)
        return path;
    std::wstring buf(32768, L'\0');
    const DWORD n = GetFinalPathNameByHandleW(h.get(), buf.data(), static_cast<DWORD>(buf.size()),
                                              FILE_NAME_NORMALIZED);
    if (n == 0 || n >= buf.size())
        return path;
    std::string resolved = Utf8FromUtf16(std::wstring_view(buf.data(), n));
    if (resolved.rfind("\\\\?\\UNC\\", 0) == 0)
        return "\\\\" + resolved.substr(8);
    if (resolved.rfind("\\\\?\\", 0) == 0)
        return resolved.substr(4);
    return resolved;
}

// Reads from the current position to the end; EFBIG past maxBytes, else 0 or an error.
DWORD readAll(HANDLE h, std::size_t maxBytes, std::string& bytes, bool& tooLarge) {
    tooLarge = false;
    bytes.clear();
    LARGE_INTEGER size{};
    if (GetFileSizeEx(h, &size) && static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        tooLarge = true;
        return 0;
    }
    char buf[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(h, buf, sizeof buf, &n, nullptr))
            return GetLastError();
        if (n == 0)
            return 0;
        if (bytes.size() + n > maxBytes) {
            tooLarge = true;
            return 0;
        }
        bytes.append(buf, n);
    }
}

DWORD writeAll(HANDLE h, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD n = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &n, nullptr))
            return GetLastError();
        if (n == 0)
            return ERROR_WRITE_FAULT;
        done += n;
    }
    return 0;
}

bool sameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{}, y{};
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

// The new bytes in a fresh temporary file beside the target, flushed; its name in `temp`.
DWORD writeTemp(const std::string& target, std::string_view bytes, std::string& temp) {
    wchar_t name[MAX_PATH + 1];
    if (GetTempFileNameW(wide(dirOf(target)).c_str(), L"lx4", 0, name) == 0)
        return GetLastError();
    temp = Utf8FromUtf16(name);
    Handle h(CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD err = !h ? GetLastError() : writeAll(h.get(), bytes);
    if (err == 0 && !FlushFileBuffers(h.get()))
        err = GetLastError();
    h.reset();
    if (err != 0)
        DeleteFileW(name);
    return err;
}

IoResult rewriteInPlace(HANDLE h, const std::string& target, std::string_view bytes) {
    LARGE_INTEGER zero{};
    if (!SetFilePointerEx(h, zero, nullptr, FILE_BEGIN))
        return fromWin32(IoError::Write, target, GetLastError());
    if (const DWORD err = writeAll(h, bytes); err != 0)
        return fromWin32(IoError::Write, target, err);
    if (!SetEndOfFile(h) || !FlushFileBuffers(h))
        return fromWin32(IoError::Write, target, GetLastError());
    return IoResult::success();
}

// Orders the updates of one file by the programs of this session: a named mutex per full path
// (the byte-range lock below still guards against other writers), held from read to write.
class UpdateMutex {
public:
    explicit UpdateMutex(const std::string& target) {
        const std::wstring path = wide(target);
        std::wstring full(32768, L'\0');
        const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()),
                                         full.data(), nullptr);
        std::wstring key = n > 0 && n < full.size() ? full.substr(0, n) : path;
        if (!key.empty())
            CharLowerBuffW(key.data(), static_cast<DWORD>(key.size()));
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a of the lower-case path
        for (const wchar_t c : key) {
            hash ^= static_cast<std::uint16_t>(c);
            hash *= 1099511628211ull;
        }
        const std::wstring name = L"Local\\lx40-update-" + std::to_wstring(hash);
        m_h = CreateMutexW(nullptr, FALSE, name.c_str());
        if (m_h != nullptr) {
            const DWORD r = WaitForSingleObject(m_h, INFINITE);
            m_owned = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
        }
    }
    ~UpdateMutex() {
        if (m_owned)
            ReleaseMutex(m_h);
        if (m_h != nullptr)
            CloseHandle(m_h);
    }
    UpdateMutex(const UpdateMutex&) = delete;
    UpdateMutex& operator=(const UpdateMutex&) = delete;

private:
    HANDLE m_h = nullptr;
    bool m_owned = false;
};

} // namespace

FileRead readWholeFile(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    if (isDeviceName(path)) {
        r.existed = true;
        r.status = IoResult::refused(IoError::NotRegular, path, IoRefusal::NotRegular);
        return r;
    }
    const DWORD attributes = attributesOf(path);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        r.existed = true;
        r.status = IoResult::refused(IoError::NotRegular, path, IoRefusal::NotRegular);
        return r;
    }
    Handle h(openFile(path, GENERIC_READ, FILE_ATTRIBUTE_NORMAL));
    if (!h) {
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND)
            r.status = fromWin32(IoError::Open, path, err);
        return r; // a missing file reads as an empty one
    }
    r.existed = true;
    if (GetFileType(h.get()) != FILE_TYPE_DISK) {
        r.status = IoResult::refused(IoError::NotRegular, path, IoRefusal::NotRegular);
        return r;
    }
    bool tooLarge = false;
    if (const DWORD err = readAll(h.get(), maxBytes, r.bytes, tooLarge); err != 0) {
        r.bytes.clear();
        r.status = fromWin32(IoError::Read, path, err);
    } else if (tooLarge) {
        r.bytes.clear();
        r.status = IoResult::refused(IoError::TooLarge, path, IoRefusal::FileBytes, maxBytes);
    }
    return r;
}

IoResult updateFile(const std::string& path, std::size_t maxBytes, const FileEdit& edit) {
    if (path.empty())
        return IoResult::refused(IoError::Invalid, "", IoRefusal::NoFileName);
    const std::string target = resolveTarget(path);
    if (isDeviceName(target))
        return IoResult::refused(IoError::NotRegular, target, IoRefusal::NotRegular);
    if (baseOf(target).empty())
        return fromWin32(IoError::Create, target, ERROR_DIRECTORY);

    const UpdateMutex ordered(target);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const DWORD attributes = attributesOf(target);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return IoResult::refused(IoError::NotRegular, target, IoRefusal::NotRegular);
        // Marked read-only: refused as Windows refuses it, also to an administrator.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
            return fromWin32(IoError::Write, target, ERROR_ACCESS_DENIED);
        // Opened for writing as well: a file the user may not write is refused here.
        Handle h(openFile(target, GENERIC_READ | GENERIC_WRITE, FILE_ATTRIBUTE_NORMAL));
        bool existed = true;
        if (!h) {
            const DWORD err = GetLastError();
            if (err == ERROR_PATH_NOT_FOUND)
                return fromWin32(IoError::Create, target, err);
            if (err != ERROR_FILE_NOT_FOUND)
                return fromWin32(IoError::Write, target, err);
            existed = false;
        }
        std::string bytes;
        if (existed) {
            if (GetFileType(h.get()) != FILE_TYPE_DISK)
                return IoResult::refused(IoError::NotRegular, target, IoRefusal::NotRegular);
            // Every update takes this lock (beyond any byte a file holds, so readers are not
            // stopped) and waits for it.
            OVERLAPPED at{};
            at.OffsetHigh = 0x7FFFFFFF;
            if (!LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &at))
                return fromWin32(IoError::Lock, target, GetLastError());
            // Still the file under that name? Another update may have replaced it meanwhile.
            Handle now(openFile(target, 0, FILE_ATTRIBUTE_NORMAL));
            if (!now || !sameFile(h.get(), now.get()))
                continue;
            bool tooLarge = false;
            if (const DWORD err = readAll(h.get(), maxBytes, bytes, tooLarge); err != 0)
                return fromWin32(IoError::Read, target, err);
            if (tooLarge)
                return IoResult::refused(IoError::TooLarge, target, IoRefusal::FileBytes, maxBytes);
        }
        if (IoResult r = edit(bytes, existed); !r.ok())
            return r;
        if (bytes.size() > maxBytes)
            return IoResult::refused(IoError::TooLarge, target, IoRefusal::FileBytes, maxBytes)
                .savingTo(target);

        std::string temp;
        const DWORD tempErr = writeTemp(target, bytes, temp);
        if (tempErr != 0) {
            // A folder that takes no new file: the file itself is writable, so write in place.
            if (existed && tempErr == ERROR_ACCESS_DENIED)
                return rewriteInPlace(h.get(), target, bytes);
            return fromWin32(existed ? IoError::Write : IoError::Create, target, tempErr);
        }
        if (!existed) {
            if (MoveFileExW(wide(temp).c_str(), wide(target).c_str(), MOVEFILE_WRITE_THROUGH))
                return IoResult::success();
            const DWORD err = GetLastError();
            DeleteFileW(wide(temp).c_str());
            if (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS)
                continue; // created meanwhile: update that one
            return fromWin32(IoError::Replace, target, err);
        }
        if (ReplaceFileW(wide(target).c_str(), wide(temp).c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr))
            return IoResult::success();
        const DWORD err = GetLastError();
        DeleteFileW(wide(temp).c_str());
        if (err == ERROR_UNABLE_TO_MOVE_REPLACEMENT || err == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            return fromWin32(IoError::Replace, target, err);
        // The replacement was refused before anything moved: write the file itself.
        return rewriteInPlace(h.get(), target, bytes);
    }
    return fromWin32(IoError::Lock, target, ERROR_LOCK_VIOLATION);
}

} // namespace lx40
