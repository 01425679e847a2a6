/*
 * Turns list items, field keys and whole settings packets into display words. Two constant tables
 * hold the Hungarian source texts, and each lookup translates its text at the moment of the call,
 * so the result follows the translation installed then. SettingsInWords walks packetFields() and
 * draws on both lookups: FieldLabel for the label and ListItemText for values that are list
 * indexes.
 */
#include "gui/ValueListTexts.h"

#include "settings/PacketFields.h"

#include <QCoreApplication>

#include <array>

namespace lx40 {

namespace {

// Must equal the context written out in every QT_TRANSLATE_NOOP here; with a different one the
// lookup finds nothing and the Hungarian source text is shown.
constexpr const char* kContext = "lx40::ValueListTexts";

QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// One row maps a (list, index) pair to its words. `text` is the untranslated source string, which
// serves as the lookup key; pass it through translated() before showing it.
struct NamedItem {
    ValueList list;
    int index;
    const char* text;
};

// The items named in words, as the settings tool shows them.
constexpr std::array<NamedItem, 14> kNamedItems = {{
    {ValueList::CutCount, 0, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "0 (nincs levágás)")},
    {ValueList::Font, 0, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Széles (5 karakter)")},
    {ValueList::Font, 1, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Vékony (5 karakter)")},
    {ValueList::Font, 2, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Keskeny (6 karakter)")},
    {ValueList::Brightness, 0, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Automatikus (sötét)")},
    {ValueList::Brightness, 1, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Automatikus (közepes)")},
    {ValueList::Brightness, 2, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Automatikus (világos)")},
    {ValueList::DecimalPoint, 0, QT_TRANSLATE_NOOP("lx40::ValueListTexts", "0 - Nincs")},
    {ValueList::ClockMode, 0,
     QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Ne jelenítse meg az órát")},
    {ValueList::ClockMode, 1,
     QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Megjelenítés, ha a mért tömeg 0")},
    {ValueList::ClockMode, 2,
     QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Megjelenítés, ha a mérleg ki van kapcsolva")},
    {ValueList::ClockMode, 3,
     QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Megjelenítés 0 tömegnél, és kikapcsolt "
                                               "állapotban is")},
    {ValueList::DisplayVersion, 0,
     QT_TRANSLATE_NOOP("lx40::ValueListTexts", "1. régi verzió (~2020-2024)")},
    {ValueList::DisplayVersion, 1,
     QT_TRANSLATE_NOOP("lx40::ValueListTexts", "2. új verzió (~2024-) és az összes rádiós")},
}};

// `key` is compared with the packet's field key and is not translated; `label` is a source text
// like NamedItem's.
struct FieldWords {
    std::string_view key;
    const char* label;
};

// The labels of the packet's fields, in packet order.
constexpr std::array<FieldWords, kPacketFieldCount> kFieldLabels = {{
    {"bd", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Baudrate")},
    {"pr", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Formátum")},
    {"tm", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Zárókarakter")},
    {"kr", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Kötelező karakter")},
    {"fe", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Fényerő")},
    {"le", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Levágás (elejéről)")},
    {"lh", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Levágás (hátulról)")},
    {"tp", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Tizedespont helye")},
    {"bt", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Betűtípus")},
    {"hk", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Hibát jelző karakter")},
    {"ht", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Megjelenítendő szöveg")},
    {"au", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Automatikus kikapcsolás")},
    {"ora", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "Órakijelzés")},
    {"nm", QT_TRANSLATE_NOOP("lx40::ValueListTexts", "0 maszkolás levágása")},
}};

} // namespace

QString ListItemText(ValueList list, int index) {
    // isNamedItem decides which source is used, so the table below is searched only for items it
    // claims. For instance, if it claims (Font, 1), the search ends at "Vékony (5 karakter)".
    if (!isNamedItem(list, index))
        return QString::fromStdString(plainItemText(list, index));
    for (const NamedItem& item : kNamedItems)
        if (item.list == list && item.index == index)
            return translated(item.text);
    // Reached when isNamedItem claims an item that has no row in kNamedItems; a newly named item
    // needs its row there, or it shows as empty.
    return {};
}

QStringList ListItems(ValueList list) {
    QStringList items;
    const int size = listSize(list);
    items.reserve(size);
    for (int i = 0; i < size; ++i)
        items << ListItemText(list, i);
    return items;
}

QString FieldLabel(std::string_view key) {
    for (const FieldWords& field : kFieldLabels)
        if (field.key == key)
            return translated(field.label);
    // A string_view need not end in a null character, so the length is passed along with the
    // pointer.
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

QList<std::pair<QString, QString>> SettingsInWords(const DisplaySettings& s) {
    QList<std::pair<QString, QString>> out;
    // Output order is the order of packetFields(), not that of kFieldLabels, which is searched by
    // key.
    for (const PacketField& field : packetFields()) {
        QString value;
        switch (field.form) {
        // Both forms store an index into field.list, so the value shown is the item's words and
        // not the number.
        case FieldForm::Baud:
        case FieldForm::Index:
            // `field.index` is a pointer to a member of DisplaySettings; `s.*` reads that member
            // from this packet. The text and flag cases work alike, each through its own pointer.
            value = ListItemText(field.list, s.*field.index);
            break;
        case FieldForm::Text:
            value = QString::fromStdString(s.*field.text);
            break;
        case FieldForm::Flag:
            // The macro only marks the literal for the translation tools and yields it unchanged;
            // translated() does the lookup.
            value = s.*field.flag ? translated(QT_TRANSLATE_NOOP("lx40::ValueListTexts", "igen"))
                                  : translated(QT_TRANSLATE_NOOP("lx40::ValueListTexts", "nem"));
            break;
        }
        out.append({FieldLabel(field.key), value});
    }
    return out;
}

} // namespace lx40
