// The tree's focus outline at 125 %: moving down the tree with the arrow keys leaves nothing
// behind. What the window system holds after the moves (the backing store, updated only where
// Qt repainted) must equal a fresh painting of the whole tree.
#include "gui/Language.h"
#include "settingsapp/NavigationTree.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace lx40;

namespace {

// What the offscreen window system shows of `widget`'s window now, without repainting it.
QImage shown(QWidget* widget) {
    return widget->screen()->grabWindow(widget->window()->winId()).toImage();
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

class TestTreeFocus : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { installLanguage(UiLanguage::Hungarian); }

    void arrowKeysLeaveNoTraces_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("hu") << false;
        QTest::newRow("en") << true;
    }
    void arrowKeysLeaveNoTraces() {
        QFETCH(bool, english);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.25"));
        if (english)
            QVERIFY(installLanguage(UiLanguage::English));
        NavigationTree tree;
        tree.resize(NavigationTree::kWidth, 560);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QCOMPARE(tree.devicePixelRatio(), 1.25);
        tree.setCurrentItem(tree.nodeAt(0));
        tree.activateWindow();
        tree.setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tree.hasFocus());
        QTest::qWait(50);
        for (int i = 1; i < NavigationTree::kNodeCount; ++i) {
            QTest::keyClick(&tree, Qt::Key_Down);
            QTest::qWait(20);
            QCOMPARE(tree.absoluteIndex(tree.currentItem()), i);
        }
        QTest::qWait(50);
        const QImage afterMoves = shown(&tree);

        tree.viewport()->repaint();
        QTest::qWait(50);
        const QImage fresh = shown(&tree);
        QVERIFY(!fresh.isNull());
        const int traces = differingPixels(afterMoves, fresh);
        if (traces != 0) {
            afterMoves.save(QDir::temp().filePath(QStringLiteral("lx40-tree-after-moves.png")));
            fresh.save(QDir::temp().filePath(QStringLiteral("lx40-tree-fresh.png")));
        }
        QCOMPARE(traces, 0);
    }
};

int main(int argc, char** argv) {
    qputenv("QT_SCALE_FACTOR", "1.25");
    QApplication app(argc, argv);
    TestTreeFocus test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_treefocus.moc"
