// The system's own message for a Win32 error (GetLastError), in the system's language, as
// UTF-8. Windows only; any thread.
#pragma once

#include <string>

namespace lx40 {

// The system's message for a Win32 error without its closing full stop, then the number:
// "Access is denied (Windows error 5)"; "system error (Windows error n)" when it has none.
std::string Win32ErrorText(unsigned long win32Error);

} // namespace lx40
