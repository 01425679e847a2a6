// The text-to-integer conversion that port names and terminator texts use: leading blanks, a
// sign, then decimal digits or hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may
// follow. Pure function, any thread; nullopt when the text does not convert or leaves 32 bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lx40 {

std::optional<std::int32_t> ParseInteger(std::string_view text);

} // namespace lx40
