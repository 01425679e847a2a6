// NavigationTree (`tree1`): the tree of the settings pages. Node 0 holds the nine setting
// nodes; "Feltöltés a kijelzőre" and "Info" are top-level. A node's page is its absolute index
// (its place in tree order counting every node, expanded or not), so collapsing node 0 never
// shifts the pages. GUI thread only.
#pragma once

#include <QColor>
#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace lx40 {

class NavigationTree : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kNodeCount = 12;
    static constexpr int kWidth = 265;
    static constexpr int kItemHeight = 40;

    explicit NavigationTree(QWidget* parent = nullptr);

    // Absolute index of `item`, -1 when it is not in this tree.
    int absoluteIndex(const QTreeWidgetItem* item) const;
    // The node of absolute index `index`, nullptr when out of range.
    QTreeWidgetItem* nodeAt(int index) const;
    // The node texts in tree order.
    static QStringList nodeTexts();

    // Background of a node: blue when selected, grey when under the mouse (whatever its
    // selection), else `window`.
    static QColor nodeBackground(bool selected, bool hot, const QColor& window);

    // The node under the mouse (invalid when none). It is followed by the tree itself, so a
    // node loses its hover look when the mouse leaves or a menu takes the mouse.
    QModelIndex hotIndex() const { return m_hot; }

signals:
    // The selected node changed; `page` is its absolute index.
    void pageSelected(int page);

protected:
    // A right click leaves the selection, and with it the page, as it is; the context menu is
    // the window's.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    // The row, then, on the current row while the tree has the focus, a dotted outline inside
    // the row's own pixels.
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    // Colours the indentation in front of a node like the node, so the whole row shows.
    void drawBranches(QPainter* painter, const QRect& rect,
                      const QModelIndex& index) const override;

private:
    void setHot(const QModelIndex& index);

    QPersistentModelIndex m_hot;
};

} // namespace lx40
