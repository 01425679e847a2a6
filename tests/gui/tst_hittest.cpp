// Resize zones of the frameless window: corners first, then edges, 7 pixels wide.
#include "gui/HitTest.h"

#include <QTest>

using namespace lx40;

// Tables of cases check the geometry behind dragging a frameless window's border. hitTestZone
// turns a point and the outer rectangle into a zone, edgesForZone and cursorForZone turn a zone
// into edges and a pointer shape, and resizedRect applies a drag of such edges to a rectangle. A
// test slot runs once per row of the _data slot with its name, and QFETCH finds the columns by
// name, so the two must agree on names and types. HitZone is declared as a metatype because a
// column's type has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(lx40::HitZone)

class TestHitTest : public QObject {
    Q_OBJECT
private slots:
    void zones_data();
    void zones();
    void edgesAndCursors_data();
    void edgesAndCursors();
    void resize_data();
    void resize();
};

void TestHitTest::zones_data() {
    QTest::addColumn<QRect>("outer");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<HitZone>("zone");
    const QRect w(100, 200, 981, 605); // right edge at 1081, bottom at 805 (exclusive)
    // The left band is x 100 to 106: 106 - 100 = 6 is still below 7, while 107 - 100 = 7 in the
    // next row is already client area.
    QTest::newRow("6 from left and top") << w << QPoint(106, 206) << HitZone::hzTopLeft;
    QTest::newRow("7 from left and top") << w << QPoint(107, 207) << HitZone::hzClient;
    QTest::newRow("on the corner pixel") << w << QPoint(100, 200) << HitZone::hzTopLeft;
    QTest::newRow("top right") << w << QPoint(1080, 200) << HitZone::hzTopRight;
    // 1081 - 1074 = 7 is outside the right band, so just the top rule matches; x 1075 in the
    // bottom right row, 6 from the edge, is inside.
    QTest::newRow("top right, 7 from right") << w << QPoint(1074, 202) << HitZone::hzTop;
    QTest::newRow("bottom left") << w << QPoint(103, 804) << HitZone::hzBottomLeft;
    QTest::newRow("bottom right") << w << QPoint(1075, 799) << HitZone::hzBottomRight;
    QTest::newRow("top") << w << QPoint(500, 203) << HitZone::hzTop;
    QTest::newRow("left") << w << QPoint(104, 500) << HitZone::hzLeft;
    QTest::newRow("bottom") << w << QPoint(500, 800) << HitZone::hzBottom;
    QTest::newRow("right") << w << QPoint(1078, 500) << HitZone::hzRight;
    QTest::newRow("middle") << w << QPoint(500, 500) << HitZone::hzClient;
    // A narrow window: top and bottom both near; the top rule comes first.
    QTest::newRow("thin window") << QRect(0, 0, 100, 10) << QPoint(50, 5) << HitZone::hzTop;
    // A monitor left of and above the primary one: negative coordinates.
    const QRect n(-1500, -900, 800, 600);
    // The right edge of n is at -1500 + 800 = -700, so x -701 in the next row lies 1 pixel inside
    // it.
    QTest::newRow("negative top left") << n << QPoint(-1497, -896) << HitZone::hzTopLeft;
    QTest::newRow("negative right") << n << QPoint(-701, -500) << HitZone::hzRight;
    QTest::newRow("negative inside") << n << QPoint(-1000, -500) << HitZone::hzClient;
}

void TestHitTest::zones() {
    QFETCH(QRect, outer);
    QFETCH(QPoint, point);
    QFETCH(HitZone, zone);
    QCOMPARE(hitTestZone(point, outer), zone);
}

void TestHitTest::edgesAndCursors_data() {
    QTest::addColumn<HitZone>("zone");
    QTest::addColumn<int>("edges");
    QTest::addColumn<int>("cursor");
    QTest::newRow("client") << HitZone::hzClient << 0 << int(Qt::ArrowCursor);
    // Opposite corners share a diagonal cursor: top left and bottom right one slope, top right and
    // bottom left the other.
    QTest::newRow("top left") << HitZone::hzTopLeft << int(Qt::TopEdge | Qt::LeftEdge)
                              << int(Qt::SizeFDiagCursor);
    QTest::newRow("top right") << HitZone::hzTopRight << int(Qt::TopEdge | Qt::RightEdge)
                               << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom left") << HitZone::hzBottomLeft << int(Qt::BottomEdge | Qt::LeftEdge)
                                 << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom right") << HitZone::hzBottomRight << int(Qt::BottomEdge | Qt::RightEdge)
                                  << int(Qt::SizeFDiagCursor);
    QTest::newRow("top") << HitZone::hzTop << int(Qt::TopEdge) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << HitZone::hzBottom << int(Qt::BottomEdge) << int(Qt::SizeVerCursor);
    QTest::newRow("left") << HitZone::hzLeft << int(Qt::LeftEdge) << int(Qt::SizeHorCursor);
    QTest::newRow("right") << HitZone::hzRight << int(Qt::RightEdge) << int(Qt::SizeHorCursor);
}

void TestHitTest::edgesAndCursors() {
    QFETCH(HitZone, zone);
    QFETCH(int, edges);
    QFETCH(int, cursor);
    QCOMPARE(int(edgesForZone(zone)), edges);
    QCOMPARE(int(cursorForZone(zone)), cursor);
}

void TestHitTest::resize_data() {
    QTest::addColumn<int>("edges");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // Start: 1000 x 700 at (100, 100); minimum 750 x 550.
    QTest::newRow("grow right") << int(Qt::RightEdge) << QPoint(50, 9)
                                << QRect(100, 100, 1050, 700);
    // 1000 - 400 = 600 is below the minimum, so the width ends at 750.
    QTest::newRow("shrink right stops")
        << int(Qt::RightEdge) << QPoint(-400, 0) << QRect(100, 100, 750, 700);
    QTest::newRow("left moves origin")
        << int(Qt::LeftEdge) << QPoint(-30, 0) << QRect(70, 100, 1030, 700);
    // The width stops at 750 while the right edge stays at 100 + 1000 = 1100, so x becomes 1100 -
    // 750 = 350 and not 100 + 400 = 500. Without this the window would slide along with the
    // pointer.
    QTest::newRow("left stops, right stays")
        << int(Qt::LeftEdge) << QPoint(400, 0) << QRect(350, 100, 750, 700);
    QTest::newRow("top left corner")
        << int(Qt::TopEdge | Qt::LeftEdge) << QPoint(10, 20) << QRect(110, 120, 990, 680);
    QTest::newRow("bottom stops") << int(Qt::BottomEdge) << QPoint(0, -500)
                                  << QRect(100, 100, 1000, 550);
}

void TestHitTest::resize() {
    QFETCH(int, edges);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    QCOMPARE(resizedRect(QRect(100, 100, 1000, 700), Qt::Edges(edges), delta, QSize(750, 550)),
             expected);
}

// No application object is created, so the tested functions have to work on plain values alone.
QTEST_APPLESS_MAIN(TestHitTest)
#include "tst_hittest.moc"
