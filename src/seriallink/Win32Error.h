// A Win32 error (GetLastError) as a CommError: code is the nearest errno value, so callers test
// failures the same way on every platform, and text is the system's own message with the
// Win32 error number (Win32ErrorText). Windows only; any thread.
#pragma once

#include "seriallink/CommError.h"
#include "system/Win32ErrorText.h"

#include <string>
#include <string_view>

namespace lx40 {

CommError CommErrorFromWin32(unsigned long win32Error, std::string_view call,
                             std::string_view path);

} // namespace lx40
