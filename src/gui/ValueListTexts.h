// The settings' words as the windows show them, in the installed language: the items of the
// value lists (those named in words translated, every other item as the core writes it), the
// fields' labels, and a settings packet in words. GUI thread (they read the installed
// translation); nothing here fails.
#pragma once

#include "settings/DisplaySettings.h"
#include "settings/ValueLists.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>

namespace lx40 {

// Item `index` of `list`; empty for no item (an index outside the list).
QString ListItemText(ValueList list, int index);

// Every item of `list`, in the list's order.
QStringList ListItems(ValueList list);

// The label of the packet field `key` without its colon ("Baudrate", "Zárókarakter"); the key
// itself for a key that is no packet field.
QString FieldLabel(std::string_view key);

// (label, value) of the fourteen fields in packet order: the chosen item, the text, "igen" or
// "nem".
QList<std::pair<QString, QString>> SettingsInWords(const DisplaySettings& s);

} // namespace lx40
