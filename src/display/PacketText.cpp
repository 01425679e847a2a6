#include "display/PacketText.h"

#include "settings/Cp1250.h"
#include "settings/ValueLists.h"

#include <cstdio>

namespace lx40 {

std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s) {
    auto yesNo = [](bool b) { return std::string(b ? "igen" : "nem"); };
    return {
        {"Baudrate", itemText(baudRates(), s.bd)},
        {"Formátum", itemText(frameFormats(), s.pr)},
        {"Zárókarakter", itemText(characterList(), s.tm)},
        {"Kötelező karakter", itemText(characterList(), s.kr)},
        {"Fényerő", itemText(brightness(), s.fe)},
        {"Levágás (elejéről)", itemText(cutCounts(), s.le)},
        {"Levágás (hátulról)", itemText(cutCounts(), s.lh)},
        {"Tizedespont helye", itemText(decimalPoints(), s.tp)},
        {"Betűtípus", itemText(fonts(), s.bt)},
        {"Hibát jelző karakter", itemText(characterList(), s.hk)},
        {"Megjelenítendő szöveg", s.ht},
        {"Automatikus kikapcsolás", yesNo(s.au)},
        {"Órakijelzés", itemText(clockModes(), s.ora)},
        {"0 maszkolás levágása", yesNo(s.nm)},
    };
}

std::string jsonString(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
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
    case PacketKind::Settings: {
        const DisplaySettings& s = p.settings;
        out += ", \"bd\": " + jsonString(itemText(baudRates(), s.bd));
        num("pr", s.pr);
        num("tm", s.tm);
        num("kr", s.kr);
        num("fe", s.fe);
        num("le", s.le);
        num("lh", s.lh);
        num("tp", s.tp);
        num("bt", s.bt);
        num("hk", s.hk);
        out += ", \"ht\": " + jsonString(s.ht);
        num("au", s.au ? 1 : 0);
        num("ora", s.ora);
        num("nm", s.nm ? 1 : 0);
        break;
    }
    case PacketKind::Clock:
        num("hour", p.hour);
        num("minute", p.minute);
        break;
    case PacketKind::Malformed:
        out += ", \"reason\": " + jsonString(p.reason);
        break;
    default:
        break;
    }
    out += ", \"raw\": " + jsonString(cp1250ToUtf8(p.raw));
    return out + "}";
}

} // namespace lx40
