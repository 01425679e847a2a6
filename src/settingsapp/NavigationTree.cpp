#include "settingsapp/NavigationTree.h"

#include "settingsapp/AppArtwork.h"

#include <QCursor>
#include <QHeaderView>
#include <QPainter>
#include <QTreeWidgetItemIterator>

namespace lx40 {

QStringList NavigationTree::nodeTexts() {
    return {QStringLiteral("A kijelző beállításai"),
            QStringLiteral("Adatkapcsolat"),
            QStringLiteral("Karakterek"),
            QStringLiteral("Karakterek levágása"),
            QStringLiteral("Kijelző betűtípus"),
            QStringLiteral("Kijelző fényerő"),
            QStringLiteral("Tizedespont helye"),
            QStringLiteral("Automatikus kikapcsolás"),
            QStringLiteral("Hibakezelés"),
            QStringLiteral("Órakijelzés"),
            QStringLiteral("Feltöltés a kijelzőre"),
            QStringLiteral("Info")};
}

NavigationTree::NavigationTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("tree1"));
    setFixedWidth(kWidth);
    setHeaderHidden(true);
    setColumnCount(1);
    setFrameShape(QFrame::NoFrame);
    setIndentation(19);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true); // hot tracking
    setExpandsOnDoubleClick(true);
    header()->setStretchLastSection(true);

    // Selected nodes are blue, the node under the mouse grey whatever its selection; the
    // selection keeps its colour when the tree loses the focus.
    setStyleSheet(
        QStringLiteral("QTreeView { background: palette(base); outline: 0; }"
                       "QTreeView::item { height: %1px; border: none; color: palette(text); }"
                       "QTreeView::item:selected, QTreeView::item:selected:!active"
                       " { background: rgb(0, 125, 184); color: white; }"
                       "QTreeView::item:hover, QTreeView::item:selected:hover"
                       " { background: rgb(192, 192, 192); color: palette(text); }")
            .arg(kItemHeight));

    const QStringList texts = nodeTexts();
    auto* root = new QTreeWidgetItem(this, {texts[0]});
    for (int i = 1; i <= 9; ++i)
        new QTreeWidgetItem(root, {texts[i]});
    new QTreeWidgetItem(this, {texts[10]});
    new QTreeWidgetItem(this, {texts[11]});
    expandAll();

    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                const int page = absoluteIndex(current);
                if (page >= 0)
                    emit pageSelected(page);
            });
}

QColor NavigationTree::nodeBackground(bool selected, bool hot, const QColor& window) {
    if (hot)
        return QColor(192, 192, 192);
    return selected ? kWindowBlue : window;
}

void NavigationTree::drawBranches(QPainter* painter, const QRect& rect,
                                  const QModelIndex& index) const {
    const bool hot =
        viewport()->underMouse() && indexAt(viewport()->mapFromGlobal(QCursor::pos())) == index;
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->fillRect(rect, nodeBackground(selected, hot, palette().color(QPalette::Base)));
    QTreeWidget::drawBranches(painter, rect, index);
}

int NavigationTree::absoluteIndex(const QTreeWidgetItem* item) const {
    if (!item)
        return -1;
    int index = 0;
    // The iterator walks every node in tree order, collapsed or not.
    for (QTreeWidgetItemIterator it(const_cast<NavigationTree*>(this)); *it; ++it, ++index)
        if (*it == item)
            return index;
    return -1;
}

QTreeWidgetItem* NavigationTree::nodeAt(int index) const {
    if (index < 0)
        return nullptr;
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<NavigationTree*>(this)); *it; ++it, ++i)
        if (i == index)
            return *it;
    return nullptr;
}

} // namespace lx40
