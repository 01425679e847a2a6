// Helpers for the label tests: UTF-8 literals to the label's UTF-16 text and back.
#pragma once

#include "richlabel/Utf8.h"

#include <string>

namespace lx40::test {

inline std::u16string U(const std::string& utf8) {
    return DecodeUtf8(utf8).value();
}
inline std::string S(const std::u16string& text) {
    return EncodeUtf8(text);
}

} // namespace lx40::test
