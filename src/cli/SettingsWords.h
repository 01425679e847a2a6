// The settings in English words, as lx40 prints them: the items of the value lists (those named
// in words worded here, every other item as the core writes it), the fields' labels, and a
// settings packet field by field. Pure functions; output is UTF-8.
#pragma once

#include "settings/DisplaySettings.h"
#include "settings/ValueLists.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lx40::cli {

// Item `index` of `list`; "" for no item (an index outside the list).
std::string listItemText(ValueList list, int index);

// The label of the packet field `key` ("Baud rate", "Terminating character").
std::string fieldLabel(std::string_view key);

// (label, value) of the fourteen fields in packet order: the chosen item, the text, "yes" or
// "no".
std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s);

} // namespace lx40::cli
