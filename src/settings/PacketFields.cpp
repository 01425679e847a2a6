/*
 * One constant table ties each packet key to a DisplaySettings member through a member pointer,
 * and the functions around it look up a key's position or turn a member into its packet text. The
 * form of a row decides which of its pointers is set and how the value is written. The remaining
 * functions compute line parameters from list indexes and do not use the table.
 */
#include "settings/PacketFields.h"

#include "settings/ValueLists.h"

namespace lx40 {

namespace {

constexpr PacketField indexField(std::string_view key, int DisplaySettings::*index, ValueList list,
                                 FieldForm form = FieldForm::Index) {
    // The text and flag pointers stay null, so only code that has checked `form` may follow a
    // pointer of the row.
    return {key, form, index, list, nullptr, nullptr};
}

constexpr PacketField flagField(std::string_view key, bool DisplaySettings::*flag) {
    return {key, FieldForm::Flag, nullptr, ValueList{}, nullptr, flag};
}

} // namespace

const std::array<PacketField, kPacketFieldCount>& packetFields() {
    // The row order is the packet order, and packetFieldPosition() returns it, so moving a row
    // changes both.
    static const std::array<PacketField, kPacketFieldCount> fields = {{
        indexField("bd", &DisplaySettings::bd, ValueList::BaudRate, FieldForm::Baud),
        indexField("pr", &DisplaySettings::pr, ValueList::FrameFormat),
        indexField("tm", &DisplaySettings::tm, ValueList::Character),
        indexField("kr", &DisplaySettings::kr, ValueList::Character),
        indexField("fe", &DisplaySettings::fe, ValueList::Brightness),
        indexField("le", &DisplaySettings::le, ValueList::CutCount),
        indexField("lh", &DisplaySettings::lh, ValueList::CutCount),
        indexField("tp", &DisplaySettings::tp, ValueList::DecimalPoint),
        indexField("bt", &DisplaySettings::bt, ValueList::Font),
        indexField("hk", &DisplaySettings::hk, ValueList::Character),
        {"ht", FieldForm::Text, nullptr, ValueList{}, &DisplaySettings::ht, nullptr},
        flagField("au", &DisplaySettings::au),
        indexField("ora", &DisplaySettings::ora, ValueList::ClockMode),
        flagField("nm", &DisplaySettings::nm),
    }};
    return fields;
}

std::size_t packetFieldPosition(std::string_view key) {
    const auto& fields = packetFields();
    // The match is case-sensitive. A miss ends at fields.size(), which is one past the last row,
    // so check the result before using it as an index.
    std::size_t i = 0;
    while (i < fields.size() && fields[i].key != key)
        ++i;
    return i;
}

std::string packetFieldValue(const PacketField& field, const DisplaySettings& s) {
    switch (field.form) {
    case FieldForm::Baud:
        // The rate's text is sent here, not its index; the other indexed fields send the number
        // itself.
        return plainItemText(field.list, s.*field.index);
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
    // Each parity covers 8 indexes, 4 data sizes times 2 stop sizes, so 0 to 23 are valid.
    if (index < 0 || index >= 8 * static_cast<int>(std::size(kParities)))
        return std::nullopt;
    // Index 3 gives 3 % 4 + 5 = 8 data bits, parity 3 / 8 = 0 ('N') and 0 % 2 + 1 = 1 stop bit:
    // "8N1". Index 12 gives 5 data bits, 'E' and 2 stop bits: "5E2".
    return LineFrame{index % 4 + 5, kParities[index / 8], (index / 4) % 2 + 1};
}

std::string frameName(const LineFrame& f) {
    // Adding to '0' works because both counts are single digits.
    return std::string{static_cast<char>('0' + f.dataBits), f.parity,
                       static_cast<char>('0' + f.stopBits)};
}

std::uint32_t UploadBaud(int verziogroupIndex) {
    return verziogroupIndex == kOldDisplayVersion ? 2400 : 9600;
}

} // namespace lx40
