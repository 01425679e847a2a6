/*
 * Turns a Win32 error number into the errno-based error used on all platforms. The number picks
 * the errno value, that value picks the kind, and the message text still comes from the Win32
 * number.
 */
#include "seriallink/Win32Error.h"

#include <windows.h>

#include <cerrno>
#include <string>

namespace lx40 {

namespace {

int ErrnoFor(DWORD err) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return ENOENT;
    // Windows reports a COM port that is already open as access denied, so both codes mean busy
    // here.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return EBUSY;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOTTY;
    case ERROR_INVALID_PARAMETER:
        return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
        return ENOMEM;
    case ERROR_TIMEOUT:
    case WAIT_TIMEOUT:
        return ETIMEDOUT;
    case ERROR_OPERATION_ABORTED:
        return ECANCELED;
    default:
        return EIO;
    }
}

} // namespace

CommError CommErrorFromWin32(unsigned long win32Error, std::string_view call,
                             std::string_view path) {
    // Zero would read as success, so a failure without a number becomes ERROR_GEN_FAILURE, which
    // the default case maps to EIO.
    const DWORD err = win32Error == 0 ? ERROR_GEN_FAILURE : static_cast<DWORD>(win32Error);
    CommError e;
    e.code = ErrnoFor(err);
    e.call = std::string(call);
    e.path = std::string(path);
    e.kind = CommError::KindOf(e.code);
    e.text = Win32ErrorText(err);
    if (err == ERROR_FILE_NOT_FOUND)
        e.detail = "no such port";
    return e;
}

} // namespace lx40
