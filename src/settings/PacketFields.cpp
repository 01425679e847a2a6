#include "settings/PacketFields.h"

#include "settings/ValueLists.h"

namespace lx40 {

namespace {

constexpr PacketField indexField(std::string_view key, std::string_view label,
                                 int DisplaySettings::*index, ValueList list,
                                 FieldForm form = FieldForm::Index) {
    return {key, label, form, index, list, nullptr, nullptr};
}

constexpr PacketField flagField(std::string_view key, std::string_view label,
                                bool DisplaySettings::*flag) {
    return {key, label, FieldForm::Flag, nullptr, nullptr, nullptr, flag};
}

} // namespace

const std::array<PacketField, kPacketFieldCount>& packetFields() {
    static const std::array<PacketField, kPacketFieldCount> fields = {{
        indexField("bd", "Baudrate", &DisplaySettings::bd, &baudRates, FieldForm::Baud),
        indexField("pr", "Formátum", &DisplaySettings::pr, &frameFormats),
        indexField("tm", "Zárókarakter", &DisplaySettings::tm, &characterList),
        indexField("kr", "Kötelező karakter", &DisplaySettings::kr, &characterList),
        indexField("fe", "Fényerő", &DisplaySettings::fe, &brightness),
        indexField("le", "Levágás (elejéről)", &DisplaySettings::le, &cutCounts),
        indexField("lh", "Levágás (hátulról)", &DisplaySettings::lh, &cutCounts),
        indexField("tp", "Tizedespont helye", &DisplaySettings::tp, &decimalPoints),
        indexField("bt", "Betűtípus", &DisplaySettings::bt, &fonts),
        indexField("hk", "Hibát jelző karakter", &DisplaySettings::hk, &characterList),
        {"ht", "Megjelenítendő szöveg", FieldForm::Text, nullptr, nullptr, &DisplaySettings::ht,
         nullptr},
        flagField("au", "Automatikus kikapcsolás", &DisplaySettings::au),
        indexField("ora", "Órakijelzés", &DisplaySettings::ora, &clockModes),
        flagField("nm", "0 maszkolás levágása", &DisplaySettings::nm),
    }};
    return fields;
}

std::size_t packetFieldPosition(std::string_view key) {
    const auto& fields = packetFields();
    std::size_t i = 0;
    while (i < fields.size() && fields[i].key != key)
        ++i;
    return i;
}

std::string packetFieldValue(const PacketField& field, const DisplaySettings& s) {
    switch (field.form) {
    case FieldForm::Baud:
        return itemText(field.list(), s.*field.index);
    case FieldForm::Index:
        return std::to_string(s.*field.index);
    case FieldForm::Text:
        return s.*field.text;
    case FieldForm::Flag:
        break;
    }
    return s.*field.flag ? "1" : "0";
}

std::optional<std::uint32_t> baudRate(int index) {
    if (index < 0 || index >= static_cast<int>(kBaudRates.size()))
        return std::nullopt;
    return kBaudRates[static_cast<std::size_t>(index)];
}

std::optional<LineFrame> frameFormat(int index) {
    static constexpr char kParities[] = {'N', 'E', 'O'};
    if (index < 0 || index >= 8 * static_cast<int>(std::size(kParities)))
        return std::nullopt;
    return LineFrame{index % 4 + 5, kParities[index / 8], (index / 4) % 2 + 1};
}

std::string frameName(const LineFrame& f) {
    return std::string{static_cast<char>('0' + f.dataBits), f.parity,
                       static_cast<char>('0' + f.stopBits)};
}

std::uint32_t UploadBaud(int verziogroupIndex) {
    return verziogroupIndex == kOldDisplayVersion ? 2400 : 9600;
}

} // namespace lx40
