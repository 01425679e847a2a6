/*
 * Pairs each settings field's label with its value in words, walking packetFields() so that the
 * order is the packet's.
 */
#include "display/PacketText.h"

#include "settings/PacketFields.h"
#include "settings/ValueLists.h"

namespace lx40 {

std::vector<std::pair<std::string, std::string>> describeSettings(const DisplaySettings& s) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const PacketField& field : packetFields()) {
        std::string text;
        switch (field.form) {
        case FieldForm::Baud:
        case FieldForm::Index:
            // Both forms hold a position in the field's list, so one lookup words them.
            text = itemText(field.list(), s.*field.index);
            break;
        case FieldForm::Text:
            text = s.*field.text;
            break;
        case FieldForm::Flag:
            // Hungarian for yes and no.
            text = s.*field.flag ? "igen" : "nem";
            break;
        }
        out.emplace_back(std::string(field.label), std::move(text));
    }
    return out;
}

} // namespace lx40
