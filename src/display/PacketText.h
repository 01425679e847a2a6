// Packets in words for people and scripts: each settings field with the settings tool's
// Hungarian label and the chosen item's text ("Baudrate: 19200", "Zárókarakter: #13 (CR)").
// Pure functions; output is UTF-8.
#pragma once

#include "settings/DisplaySettings.h"

#include <string>
#include <utility>
#include <vector>

namespace lx40 {

// (label without its colon, item text) for the fourteen fields, in packet order.
std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s);

} // namespace lx40
