/*
 * Fetches the system's message, copies it to UTF-8, trims its end and adds the number, so even an
 * unknown code gives usable text.
 */
#include "system/Win32ErrorText.h"

#include "system/WideText.h"

#include <windows.h>

namespace lx40 {

std::string Win32ErrorText(unsigned long win32Error) {
    const DWORD err = static_cast<DWORD>(win32Error);
    // Taken wide and kept as UTF-8: the system's language, whatever the ANSI code page.
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer through this argument, hence the cast;
    // IGNORE_INSERTS is needed because no values for placeholders are passed.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, err, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text =
        n != 0 && buffer != nullptr ? Utf8FromUtf16(std::wstring_view(buffer, n)) : std::string();
    if (buffer != nullptr)
        LocalFree(buffer);
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '.'))
        text.pop_back();
    if (text.empty())
        text = "system error";
    return text + " (Windows error " + std::to_string(err) + ")";
}

} // namespace lx40
