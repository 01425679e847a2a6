// The JSON that lx40 prints (monitor --json, analyse --json), written with nlohmann-json: objects
// keep their members in the order they were added, and every character outside ASCII is escaped
// (\uXXXX), so that what a file or the line holds never reaches the terminal raw.
#pragma once

#include "display/PacketReceiver.h"

#include <nlohmann/json.hpp>

#include <string>

namespace lx40::cli {

using Json = nlohmann::ordered_json;

// `value` on one line with its line end: ASCII only, a byte that is not UTF-8 as U+FFFD.
std::string jsonLine(const Json& value);

// {"kind": ..., the members of `extra`, the settings fields or hour and minute or the reason,
// "raw": ...}.
Json packetJson(const ReceivedPacket& p, const Json& extra = Json::object());

} // namespace lx40::cli
