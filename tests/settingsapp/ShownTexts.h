// What a window of the settings tool shows as text, for the tests of its language: every shown
// text of a widget tree, and the Hungarian texts the English translation changes.
#pragma once

#include "gui/TMDLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>

namespace lx40::test {

// Every text the window shows: titles, labels, buttons, group titles, list items, table headers
// and cells, menu items, tool tips, label captions and tree nodes. Edit contents (user data)
// are not among them.
inline QStringList shownTexts(QWidget* root) {
    QStringList texts{root->windowTitle()};
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty())
            texts << w->toolTip();
        if (auto* label = qobject_cast<QLabel*>(w))
            // A no-break space that holds a closing mark to its word reads as the written blank.
            texts << QString(label->text()).replace(QChar(0x00A0), QLatin1Char(' '));
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            texts << group->title();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto* rich = qobject_cast<TMDLabel*>(w))
            texts << rich->caption();
        else if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                texts << (*it)->text(0);
        else if (auto* table = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < table->columnCount(); ++c) {
                if (table->horizontalHeaderItem(c))
                    texts << table->horizontalHeaderItem(c)->text();
                for (int r = 0; r < table->rowCount(); ++r)
                    if (table->item(r, c))
                        texts << table->item(r, c)->text();
            }
    }
    for (QAction* action : root->findChildren<QAction*>())
        texts << action->text();
    texts.removeAll(QString());
    return texts;
}

// The source texts of the English translation whose English form differs from them.
inline QStringList translatedSources() {
    QFile file(QStringLiteral(LX40_FIXTURES_DIR "/../../translations/lx40_en.ts"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList sources;
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation") && xml.readElementText() != source)
            sources << source;
    }
    return sources;
}

} // namespace lx40::test
