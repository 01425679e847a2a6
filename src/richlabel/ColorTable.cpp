/*
 * Looks up a colour name by folding it to lower case and scanning a fixed table from the top.
 */
#include "richlabel/ColorTable.h"

#include <array>
#include <string>

namespace lx40 {

namespace {

struct NamedColor {
    std::u16string_view Name;
    LabelColor Value;
};

// Names must be lower case here, because only the searched name is folded, and at most 16 units
// long to pass the length check.
constexpr std::array<NamedColor, 26> kColors{{
    {u"clblack", 0x000000},   {u"clmaroon", 0x000080}, {u"clgreen", 0x008000},
    {u"clolive", 0x008080},   {u"clnavy", 0x800000},   {u"clpurple", 0x800080},
    {u"clteal", 0x808000},    {u"clgray", 0x808080},   {u"clsilver", 0xC0C0C0},
    {u"clred", 0x0000FF},     {u"cllime", 0x00FF00},   {u"clyellow", 0x00FFFF},
    {u"clorange", 0x008CFF},  {u"clblue", 0xFF0000},   {u"clfuchsia", 0xFF00FF},
    {u"clmagenta", 0xFF00FF}, {u"claqua", 0xFFFF00},   {u"clltgray", 0xC0C0C0},
    {u"cldkgray", 0x808080},  {u"clwhite", 0xFFFFFF},  {u"clmoneygreen", 0xC0DCC0},
    {u"clskyblue", 0xF0CAA6}, {u"clcream", 0xF0FBFF},  {u"clmedgray", 0xA4A0A0},
    {u"clbrown", 0x17335C},   {u"clpink", 0x9314FF},
}};

} // namespace

std::optional<LabelColor> LookupColorName(std::u16string_view name) {
    // The longest listed name, clmoneygreen, has 12 units, so longer input can be refused before
    // it is copied.
    if (name.size() > 16) {
        return std::nullopt;
    }
    std::u16string lower(name);
    for (auto& c : lower) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    for (const auto& entry : kColors) {
        if (entry.Name == lower) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

} // namespace lx40
