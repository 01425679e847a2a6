// The runner of the scale line's analysis: the listener is made, used and closed on a thread of
// its own; every way a run can end is reported once on the GUI thread; a cancel ends the listen
// under way; a stopped run is never reported, also when a new run follows at once.
#include "gui/LineAnalysisRunner.h"

#include "ScriptedListener.h"

#include <QtTest>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>

using namespace lx40;

namespace {

// What a runner reported.
struct Reports {
    QList<LineAnalysisOutcome> finished;
    int progress = 0;
    void watch(LineAnalysisRunner& runner) {
        QObject::connect(&runner, &LineAnalysisRunner::finished,
                         [this](const LineAnalysisOutcome& outcome) { finished << outcome; });
        QObject::connect(&runner, &LineAnalysisRunner::progress,
                         [this](const QString&, double) { ++progress; });
    }
};

} // namespace

class TestLineAnalysisRunner : public QObject {
    Q_OBJECT
private slots:
    void everyEndIsReportedOnce_data();
    void everyEndIsReportedOnce();
    void cancelEndsTheListenUnderWay();
    void aStoppedRunIsNeverReported();
};

void TestLineAnalysisRunner::everyEndIsReportedOnce_data() {
    QTest::addColumn<QString>("factoryKind");
    QTest::newRow("a silent line") << "listener";
    QTest::newRow("a port that does not open") << "refused";
    QTest::newRow("no factory") << "none";
    QTest::newRow("a listener that throws") << "throws";
}

void TestLineAnalysisRunner::everyEndIsReportedOnce() {
    QFETCH(QString, factoryKind);
    test::ScriptedFactory scripted;
    std::atomic<bool> madeOnGuiThread{false};
    const std::thread::id gui = std::this_thread::get_id();
    LineListenerFactory factory;
    if (factoryKind != QLatin1String("none"))
        factory = [&, inner = scripted.factory()](const std::string& port) {
            madeOnGuiThread = std::this_thread::get_id() == gui;
            if (factoryKind == QLatin1String("listener"))
                return inner(port);
            if (factoryKind == QLatin1String("throws"))
                throw std::runtime_error("no memory for the listener");
            LineListenerOpening opening;
            opening.error = CommError::FromErrno(EACCES, "open", "/dev/ttyUSB0");
            return opening;
        };
    LineAnalysisRunner runner(factory);
    Reports reports;
    reports.watch(runner);
    QVERIFY(runner.start("COM3"));
    QVERIFY(!runner.start("COM3")); // one run at a time
    QTRY_COMPARE(reports.finished.size(), 1);
    QVERIFY(!runner.running());
    QVERIFY(!madeOnGuiThread);
    QCOMPARE(*scripted.alive, 0);
    const LineAnalysisOutcome& outcome = reports.finished.first();
    QCOMPARE(outcome.opened, factoryKind == QLatin1String("listener") ||
                                 factoryKind == QLatin1String("throws"));
    if (factoryKind == QLatin1String("throws")) {
        // Nothing thrown on the runner's thread reaches the GUI thread: a failed listen.
        QCOMPARE(outcome.analysis.verdict, AnalysisVerdict::ListenFailed);
        QCOMPARE(outcome.analysis.failure.kind, CommErrorKind::Io);
        QCOMPARE(outcome.analysis.failure.path, std::string("COM3"));
        QCOMPARE(outcome.analysis.failure.detail, std::string("no memory for the listener"));
    } else if (outcome.opened) {
        QCOMPARE(*scripted.lastPort, std::string("COM3"));
        QCOMPARE(outcome.analysis.verdict, AnalysisVerdict::Silent);
        QVERIFY(reports.progress > 0);
    } else if (factoryKind == QLatin1String("refused")) {
        QCOMPARE(outcome.openError.kind, CommErrorKind::Permission);
        QCOMPARE(outcome.openError.path, std::string("/dev/ttyUSB0"));
    } else {
        QVERIFY(outcome.openError.ok());
    }
    QTest::qWait(50);
    QCOMPARE(reports.finished.size(), 1);
}

// A listen of a minute ends as soon as the run is cancelled.
void TestLineAnalysisRunner::cancelEndsTheListenUnderWay() {
    test::ScriptedFactory slow;
    slow.wait = std::chrono::minutes(1);
    LineAnalysisRunner runner(slow.factory());
    Reports reports;
    reports.watch(runner);
    QVERIFY(runner.start("COM3"));
    QTRY_COMPARE(*slow.alive, 1); // the listener is open
    runner.cancel();
    QTRY_COMPARE(reports.finished.size(), 1);
    QCOMPARE(reports.finished.first().analysis.verdict, AnalysisVerdict::Cancelled);
    QCOMPARE(*slow.alive, 0);
}

void TestLineAnalysisRunner::aStoppedRunIsNeverReported() {
    test::ScriptedFactory slow;
    slow.wait = std::chrono::milliseconds(20);
    LineAnalysisRunner runner(slow.factory());
    Reports reports;
    reports.watch(runner);
    QVERIFY(runner.start("COM3"));
    QTRY_VERIFY(*slow.alive == 1);
    runner.stop();
    QVERIFY(!runner.running());
    QCOMPARE(*slow.alive, 0); // the listener was closed before stop() returned
    // What the stopped run posted on its way out is dropped, and a new run reports only itself.
    QVERIFY(runner.start("COM4"));
    runner.cancel();
    QTRY_COMPARE(reports.finished.size(), 1);
    QTest::qWait(50);
    QCOMPARE(reports.finished.size(), 1);
    QCOMPARE(reports.finished.first().analysis.verdict, AnalysisVerdict::Cancelled);
    QCOMPARE(*slow.lastPort, std::string("COM4"));
}

QTEST_MAIN(TestLineAnalysisRunner)
#include "tst_lineanalysisrunner.moc"
