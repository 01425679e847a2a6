#include "display/PacketText.h"

#include "settings/Cp1250.h"
#include "settings/TerminalText.h"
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
