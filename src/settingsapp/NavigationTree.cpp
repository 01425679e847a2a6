#include "settingsapp/NavigationTree.h"

#include "settingsapp/AppArtwork.h"

#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>

namespace lx40 {

namespace {

// Paints a node's background in the tree's colours, then its text in the ordinary way (white
// on the selection's blue), without the style's own selection and hover shades.
class NodeDelegate : public QStyledItemDelegate {
public:
    explicit NodeDelegate(NavigationTree* tree) : QStyledItemDelegate(tree), m_tree(tree) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        const bool hot = index.isValid() && m_tree->hotIndex() == index;
        painter->fillRect(option.rect, NavigationTree::nodeBackground(
                                           selected, hot, option.palette.color(QPalette::Base)));
        // The text as the style would place it, without the style's selection shades.
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        // A node has no icon and no check box: the style places its text over the whole row
        // (asking the style would measure the text once more for nothing).
        const QRect textRect = option.rect;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        painter->save();
        painter->setFont(plain.font);
        painter->setPen(
            option.palette.color(selected && !hot ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect.adjusted(margin, 0, -margin, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          plain.fontMetrics.elidedText(plain.text, Qt::ElideRight,
                                                       textRect.width() - 2 * margin));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(NavigationTree::kItemHeight);
        return size;
    }

private:
    NavigationTree* m_tree;
};

// The style paints no focus mark in the tree: the tree draws its own outline inside the row
// (drawRow), as the style's tinted focus fill would shade the blue and grey nodes and its frame
// on the row's edge reaches past the row at fractional scales.
class NoFocusFrameStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_FrameFocusRect)
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

} // namespace

QStringList NavigationTree::nodeTexts() {
    return {tr("A kijelző beállításai"), tr("Adatkapcsolat"),           tr("Karakterek"),
            tr("Karakterek levágása"),   tr("Kijelző betűtípus"),       tr("Kijelző fényerő"),
            tr("Tizedespont helye"),     tr("Automatikus kikapcsolás"), tr("Hibakezelés"),
            tr("Órakijelzés"),           tr("Feltöltés a kijelzőre"),   tr("Info")};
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
    // selection keeps its colour when the tree loses the focus (the delegate paints them).
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::HighlightedText, Qt::white);
    // Whatever the style paints for the selection beyond the node's own rectangle is blue too.
    pal.setColor(QPalette::Active, QPalette::Highlight, kWindowBlue);
    pal.setColor(QPalette::Inactive, QPalette::Highlight, kWindowBlue);
    setPalette(pal);
    setItemDelegate(new NodeDelegate(this));
    auto* style = new NoFocusFrameStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(this);
    setStyle(style);

    const QStringList texts = nodeTexts();
    auto* root = new QTreeWidgetItem(this, {texts[0]});
    for (int i = 1; i <= 9; ++i)
        new QTreeWidgetItem(root, {texts[i]});
    new QTreeWidgetItem(this, {texts[10]});
    new QTreeWidgetItem(this, {texts[11]});
    root->setExpanded(true); // the only node with children

    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) {
                const int page = absoluteIndex(current);
                if (page >= 0)
                    emit pageSelected(page);
            });
}

void NavigationTree::setHot(const QModelIndex& index) {
    if (QModelIndex(m_hot) == index)
        return;
    m_hot = index;
    viewport()->update();
}

void NavigationTree::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        // The context menu follows from the press; the selection stays.
        event->ignore();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void NavigationTree::mouseMoveEvent(QMouseEvent* event) {
    setHot(indexAt(event->position().toPoint()));
    QTreeWidget::mouseMoveEvent(event);
}

void NavigationTree::leaveEvent(QEvent* event) {
    setHot({});
    QTreeWidget::leaveEvent(event);
}

bool NavigationTree::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
    case QEvent::ContextMenu: // the menu takes the mouse; no hover look stays behind
    case QEvent::Hide:
        setHot({});
        break;
    case QEvent::Enter:
        setHot(indexAt(viewport()->mapFromGlobal(QCursor::pos())));
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}

QColor NavigationTree::nodeBackground(bool selected, bool hot, const QColor& window) {
    if (hot)
        return QColor(192, 192, 192);
    return selected ? kWindowBlue : window;
}

void NavigationTree::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QTreeWidget::drawRow(painter, option, index);
    if (!hasFocus() || index != currentIndex())
        return;
    // The focus outline: dotted, one device pixel wide, a whole logical pixel inside the row,
    // so that at any scale it lies within the pixels the row's own repaint covers.
    const QRect row(0, option.rect.y(), viewport()->width(), option.rect.height());
    painter->save();
    QPen pen(palette().color(QPalette::Text), 0, Qt::DotLine);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawRect(row.adjusted(1, 1, -2, -2));
    painter->restore();
}

void NavigationTree::drawBranches(QPainter* painter, const QRect& rect,
                                  const QModelIndex& index) const {
    const bool hot = index.isValid() && QModelIndex(m_hot) == index;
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
