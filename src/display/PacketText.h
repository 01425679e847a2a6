// Packets in words for people and scripts: each settings field with the settings tool's
// Hungarian label and the chosen item's text ("Baudrate: 19200", "Zárókarakter: #13 (CR)"),
// and one JSON object per packet. Pure functions; output is UTF-8.
#pragma once

#include "display/PacketReceiver.h"

#include <string>
#include <utility>
#include <vector>

namespace lx40 {

// (label without its colon, item text) for the fourteen fields, in packet order.
std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s);

// A JSON string literal, quotes included: UTF-8 passed through; what terminalSafe escapes (C0,
// DEL, C1, bidirectional controls) as \u00XX / \uXXXX, a byte that is not UTF-8 as \u00XX.
std::string jsonString(std::string_view utf8);

// {"kind": ..., fields or hour/minute or reason, "raw": ...} plus `extra` members (already
// JSON, e.g. "\"since_restart_ms\": 1200") placed after "kind".
std::string packetJson(const ReceivedPacket& p, const std::vector<std::string>& extra = {});

} // namespace lx40
