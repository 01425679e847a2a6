// The program's texts and paths are UTF-8; the wide Win32 calls take and give UTF-16. These two
// convert at the call, so no path or system text ever passes through the ANSI code page.
// Windows only; any thread. Bytes that are no UTF-8 and unpaired surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace lx40 {

std::wstring Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::wstring_view utf16);

} // namespace lx40
