#include "settings/SettingsPacket.h"

#include "settings/Cp1250.h"
#include "settings/PacketFields.h"

namespace lx40 {

namespace {
constexpr int kCommaCode = ',';

// The packet's own framing ("<", ",", ">") and control characters (C0, DEL, C1) may not
// travel inside the error text: the display would end or break the packet there.
bool breaksPacket(std::string_view utf8Text) {
    std::size_t pos = 0;
    while (pos < utf8Text.size()) {
        const std::size_t at = pos;
        const auto cp = utf8Next(utf8Text, pos);
        if (!cp) {
            pos = at + 1;
            continue; // not UTF-8: refused as unencodable below
        }
        const char32_t c = *cp;
        if (c == ',' || c == '<' || c == '>' || c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return true;
    }
    return false;
}

PacketResult refuse(PacketError e) {
    PacketResult r;
    r.error = e;
    return r;
}
} // namespace

std::size_t utf8Length(std::string_view utf8) {
    std::size_t pos = 0, chars = 0;
    while (pos < utf8.size()) {
        if (!utf8Next(utf8, pos))
            ++pos;
        ++chars;
    }
    return chars;
}

PacketResult buildSettingsPacket(const DisplaySettings& s) {
    // A comma would end its field early on the display's side.
    if (s.tm == kCommaCode || s.kr == kCommaCode)
        return refuse(PacketError::Comma);
    if (breaksPacket(s.ht))
        return refuse(PacketError::ErrorText);
    // The display takes no more (it reports a longer text as a malformed packet).
    if (utf8Length(s.ht) > static_cast<std::size_t>(kHtMaxChars))
        return refuse(PacketError::ErrorTextLength);

    // The display takes only an item of each list: no "-1", no empty baud rate.
    for (const PacketField& field : packetFields()) {
        if (field.form != FieldForm::Baud && field.form != FieldForm::Index)
            continue;
        const int value = s.*field.index;
        const int last = listSize(field.list) - 1;
        if (value < 0 || value > last) {
            PacketResult r = refuse(PacketError::NotInList);
            r.field = std::string(field.key);
            r.value = value;
            r.last = last;
            return r;
        }
    }

    const auto ht = utf8ToCp1250(s.ht);
    if (!ht.ok())
        return refuse(PacketError::Unencodable);

    // "<," then every field followed by ",", then ">".
    std::string p = "<,";
    for (const PacketField& field : packetFields()) {
        p += field.form == FieldForm::Text ? utf8ToCp1250(s.*field.text).bytes
                                           : packetFieldValue(field, s);
        p += ',';
    }
    p += '>';
    PacketResult r;
    r.packet = std::move(p);
    return r;
}

std::string clockPacket(int hour, int minute) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return {};
    std::string m = std::to_string(minute);
    if (m.size() < 2)
        m.insert(0, "0");
    return "<,H," + std::to_string(hour) + "," + m + ",>";
}

} // namespace lx40
