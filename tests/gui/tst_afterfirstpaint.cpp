// A step put off until a window's first paint: it runs after that paint and after the events of
// ordinary priority queued with it, once; a window that is never painted runs it at the latest
// bound; a window destroyed first never runs it.
#include "gui/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace lx40;

namespace {

// Counts its paints; its first paint queues an event of ordinary priority (after the step was
// queued, as the step's watch sees the paint before the window does).
class CountingWindow : public QWidget {
public:
    int paints = 0;
    bool ordinaryRan = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (paints++ == 0)
            QMetaObject::invokeMethod(this, [this] { ordinaryRan = true; }, Qt::QueuedConnection);
    }
};

} // namespace

class TestAfterFirstPaint : public QObject {
    Q_OBJECT

private slots:
    void runsOnceAfterTheFirstPaintAndAfterOrdinaryEvents();
    void aWindowNeverPaintedRunsItAtTheLatestBound();
    void aDestroyedWindowNeverRunsIt();
};

void TestAfterFirstPaint::runsOnceAfterTheFirstPaintAndAfterOrdinaryEvents() {
    CountingWindow w;
    w.resize(200, 100);
    int runs = 0, paintsBefore = -1;
    bool ordinaryFirst = false;
    afterFirstPaint(&w, [&] {
        ++runs;
        paintsBefore = w.paints;
        ordinaryFirst = w.ordinaryRan;
    });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTRY_COMPARE(runs, 1);
    QVERIFY(paintsBefore >= 1);
    QVERIFY(ordinaryFirst);
    w.update();
    QTest::qWait(100);
    QCOMPARE(runs, 1);
}

void TestAfterFirstPaint::aWindowNeverPaintedRunsItAtTheLatestBound() {
    CountingWindow w; // never shown
    int runs = 0;
    afterFirstPaint(&w, [&] { ++runs; });
    QTest::qWait(kAfterFirstPaintLatestMs / 2);
    QCOMPARE(runs, 0);
    QTRY_COMPARE_WITH_TIMEOUT(runs, 1, 2 * kAfterFirstPaintLatestMs);
    QCOMPARE(w.paints, 0);
}

void TestAfterFirstPaint::aDestroyedWindowNeverRunsIt() {
    auto w = std::make_unique<CountingWindow>();
    auto runs = std::make_shared<int>(0);
    afterFirstPaint(w.get(), [runs] { ++*runs; });
    w->show();
    w.reset(); // before the event loop paints it
    QTest::qWait(2 * kAfterFirstPaintLatestMs);
    QCOMPARE(*runs, 0);
}

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_afterfirstpaint.moc"
