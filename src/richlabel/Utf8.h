// UTF-8 <-> UTF-16 conversion of captions. Pure functions, safe on any thread.
// DecodeUtf8 is strict: any malformed input gives no value (never a partial text).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lx40 {

// Rejects truncated sequences, bad continuation bytes, overlong forms, surrogate code points
// and values above U+10FFFF; characters above U+FFFF become surrogate pairs.
std::optional<std::u16string> DecodeUtf8(std::string_view bytes);

// Lone surrogates are written as U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

} // namespace lx40
