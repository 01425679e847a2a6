// A Win32 error (GetLastError) as a CommError: code is the nearest errno value, so callers test
// failures the same way on every platform, and text is the system's own message with the
// Win32 error number. Windows only; any thread.
#pragma once

#include "seriallink/CommError.h"

#include <string>
#include <string_view>

namespace lx40 {

CommError CommErrorFromWin32(unsigned long win32Error, std::string_view call,
                             std::string_view path);

// The system's message for a Win32 error without its closing full stop, then the number:
// "Access is denied (Windows error 5)"; "system error (Windows error n)" when it has none.
std::string Win32ErrorText(unsigned long win32Error);

} // namespace lx40
