// The colour names of the markup ("clred", "clskyblue", ...) and their 0x00BBGGRR values.
// Pure lookup, safe on any thread; an unknown name gives no value.
#pragma once

#include "richlabel/LabelFont.h"

#include <optional>
#include <string_view>

namespace lx40 {

// `name` is compared without regard to ASCII case.
std::optional<LabelColor> LookupColorName(std::u16string_view name);

} // namespace lx40
