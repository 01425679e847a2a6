/*
 * Translates settings into English words by looking them up in two constant tables, one for list
 * items and one for field labels. describeSettings walks the packet fields in their order and uses
 * both lookups to build its pairs. The text comes back unescaped, so a caller that prints to a
 * terminal has to escape it.
 */
#include "cli/SettingsWords.h"

#include "settings/PacketFields.h"

#include <array>

namespace lx40::cli {

namespace {

struct NamedItem {
    ValueList list;
    int index;
    std::string_view text;
};

// Keep this in step with isNamedItem: an item it reports as named but which has no row here comes
// out as an empty string. The array size has to grow with each row added.
constexpr std::array<NamedItem, 14> kNamedItems = {{
    {ValueList::CutCount, 0, "0 (no cutting)"},
    {ValueList::Font, 0, "Wide (5 characters)"},
    {ValueList::Font, 1, "Thin (5 characters)"},
    {ValueList::Font, 2, "Narrow (6 characters)"},
    {ValueList::Brightness, 0, "Automatic (dark)"},
    {ValueList::Brightness, 1, "Automatic (medium)"},
    {ValueList::Brightness, 2, "Automatic (bright)"},
    {ValueList::DecimalPoint, 0, "0 - None"},
    {ValueList::ClockMode, 0, "Do not show the time"},
    {ValueList::ClockMode, 1, "Show it while the weight is 0"},
    {ValueList::ClockMode, 2, "Show it while the scale is switched off"},
    {ValueList::ClockMode, 3, "Show it at weight 0 and while switched off"},
    {ValueList::DisplayVersion, 0, "1. old version (~2020-2024)"},
    {ValueList::DisplayVersion, 1, "2. new version (~2024-) and every radio-linked one"},
}};

struct FieldWords {
    std::string_view key;
    std::string_view label;
};

// The lookup goes by key, so the order of the rows does not matter to it. A key without a row is
// shown as the key itself.
constexpr std::array<FieldWords, kPacketFieldCount> kFieldLabels = {{
    {"bd", "Baud rate"},
    {"pr", "Format"},
    {"tm", "Terminating character"},
    {"kr", "Mandatory character"},
    {"fe", "Brightness"},
    {"le", "Cut (from the front)"},
    {"lh", "Cut (from the back)"},
    {"tp", "Decimal point"},
    {"bt", "Font"},
    {"hk", "Error character"},
    {"ht", "Text to show"},
    {"au", "Automatic switch-off"},
    {"ora", "Clock display"},
    {"nm", "Suppress leading zeros"},
}};

} // namespace

std::string listItemText(ValueList list, int index) {
    if (!isNamedItem(list, index))
        return plainItemText(list, index);
    for (const NamedItem& item : kNamedItems)
        if (item.list == list && item.index == index)
            return std::string(item.text);
    return {};
}

std::string fieldLabel(std::string_view key) {
    for (const FieldWords& field : kFieldLabels)
        if (field.key == key)
            return std::string(field.label);
    return std::string(key);
}

std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const PacketField& field : packetFields()) {
        std::string value;
        // The form tells which member pointer of the field applies: index for Baud and Index, text
        // for Text, flag for Flag. A new form needs a case here, or its value stays empty.
        switch (field.form) {
        case FieldForm::Baud:
        case FieldForm::Index:
            value = listItemText(field.list, s.*field.index);
            break;
        case FieldForm::Text:
            value = s.*field.text;
            break;
        case FieldForm::Flag:
            value = s.*field.flag ? "yes" : "no";
            break;
        }
        out.emplace_back(fieldLabel(field.key), std::move(value));
    }
    return out;
}

} // namespace lx40::cli
