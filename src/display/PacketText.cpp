#include "display/PacketText.h"

#include "settings/Cp1250.h"
#include "settings/PacketFields.h"
#include "settings/TerminalText.h"
#include "settings/ValueLists.h"

#include <cstdio>

namespace lx40 {

std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const PacketField& field : packetFields()) {
        std::string text;
        switch (field.form) {
        case FieldForm::Baud:
        case FieldForm::Index:
            text = itemText(field.list(), s.*field.index);
            break;
        case FieldForm::Text:
            text = s.*field.text;
            break;
        case FieldForm::Flag:
            text = s.*field.flag ? "igen" : "nem";
            break;
        }
        out.emplace_back(std::string(field.label), std::move(text));
    }
    return out;
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t at = pos;
        const auto cp = utf8Next(utf8, pos);
        char buf[16];
        if (!cp) { // not UTF-8: the byte as the character of that value
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned char>(utf8[at]));
            out += buf;
            pos = at + 1;
        } else if (*cp == '"' || *cp == '\\') {
            out += '\\';
            out += static_cast<char>(*cp);
        } else if (terminalUnsafe(*cp)) {
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(*cp));
            out += buf;
        } else {
            out.append(utf8.substr(at, pos - at));
        }
    }
    return out + "\"";
}

std::string packetJson(const ReceivedPacket& p, const std::vector<std::string>& extra) {
    std::string out = "{\"kind\": " + jsonString(packetKindName(p.kind));
    for (const std::string& e : extra)
        out += ", " + e;
    auto num = [&out](const char* key, int v) {
        out += std::string(", \"") + key + "\": " + std::to_string(v);
    };
    switch (p.kind) {
    case PacketKind::Settings:
        for (const PacketField& field : packetFields()) {
            const std::string value = packetFieldValue(field, p.settings);
            const bool text = field.form == FieldForm::Baud || field.form == FieldForm::Text;
            out += ", \"" + std::string(field.key) + "\": " + (text ? jsonString(value) : value);
        }
        break;
    case PacketKind::Clock:
        num("hour", p.hour);
        num("minute", p.minute);
        break;
    case PacketKind::Malformed:
        out += ", \"reason\": " + jsonString(p.fault.Describe());
        break;
    default:
        break;
    }
    out += ", \"raw\": " + jsonString(cp1250ToUtf8(p.raw));
    return out + "}";
}

} // namespace lx40
