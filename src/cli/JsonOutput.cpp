/*
 * Turns a decoded packet into an ordered JSON object and a JSON value into text; the keys and
 * order of the settings members come from the packetFields() table.
 */
#include "cli/JsonOutput.h"

#include "settings/Cp1250.h"
#include "settings/PacketFields.h"

namespace lx40::cli {

std::string jsonLine(const Json& value) {
    // Indent -1 keeps the dump on one line; the replace handler keeps it from throwing on bytes
    // that are not UTF-8.
    return value.dump(-1, ' ', true, Json::error_handler_t::replace) + "\n";
}

Json packetJson(const ReceivedPacket& p, const Json& extra) {
    Json out = {{"kind", std::string(packetKindName(p.kind))}};
    // An extra named "kind" replaces the value set above, and a packet member written below
    // replaces an extra of the same key.
    for (const auto& [key, value] : extra.items())
        out[key] = value;
    switch (p.kind) {
    case PacketKind::Settings:
        for (const PacketField& field : packetFields()) {
            const std::string key(field.key);
            switch (field.form) {
            case FieldForm::Baud:
            case FieldForm::Text:
                out[key] = packetFieldValue(field, p.settings);
                break;
            case FieldForm::Index:
                out[key] = p.settings.*field.index;
                break;
            case FieldForm::Flag:
                out[key] = (p.settings.*field.flag) ? 1 : 0;
                break;
            }
        }
        break;
    case PacketKind::Clock:
        out["hour"] = p.hour;
        out["minute"] = p.minute;
        break;
    case PacketKind::Malformed:
        out["reason"] = p.fault.Describe();
        break;
    default:
        break;
    }
    out["raw"] = cp1250ToUtf8(p.raw);
    return out;
}

} // namespace lx40::cli
