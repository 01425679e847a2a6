// The hand-over pump: jobs posted by another thread run on the GUI thread once the event loop
// runs, serial events of a TComPort arrive without any manual draining, and a destroyed pump
// no longer wakes anything.
#include "gui/HandOverPump.h"
#include "seriallink/HandOver.h"
#include "seriallink/TComPort.h"
#include "support/PtyPair.h"

#include <QtTest>

#include <atomic>
#include <thread>

#include <unistd.h>

using namespace lx40;

class TestHandOverPump : public QObject {
    Q_OBJECT
private slots:
    void jobsRunOnTheGuiThread();
    void aThrowingJobDoesNotStopTheOthers();
    void serialDataArrivesThroughTheEventLoop();
    void aDestroyedPumpNoLongerWakes();
    void aFloodLeavesRoomForTheWindowsEvents();
};

void TestHandOverPump::jobsRunOnTheGuiThread() {
    HandOver queue;
    // Declared after the queue it serves, so it is destroyed before it.
    HandOverPump pump(queue);
    std::atomic<int> done{0};
    bool onGuiThread = true;
    std::thread worker([&] {
        for (int i = 0; i < 10; ++i)
            queue.Post([&] {
                onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
                ++done;
            });
    });
    // Waiting here runs the event loop that the jobs need. Joining first would block this thread,
    // and with it the loop.
    QTRY_COMPARE(done.load(), 10);
    worker.join();
    QVERIFY(onGuiThread);
}

void TestHandOverPump::aThrowingJobDoesNotStopTheOthers() {
    HandOver queue;
    HandOverPump pump(queue);
    std::atomic<int> done{0};
    std::thread worker([&] {
        queue.Post([] { throw std::runtime_error("handler failed"); });
        queue.Post([&] { ++done; });
    });
    // Set before the event loop runs the throwing job. Qt Test also fails the test if this warning
    // never comes, so the failure must be reported and not just swallowed.
    QTest::ignoreMessage(QtWarningMsg, "lx40: a serial event handler failed: handler failed");
    QTRY_COMPARE(done.load(), 1);
    worker.join();
}

void TestHandOverPump::serialDataArrivesThroughTheEventLoop() {
    test::PtyPair pty;
    QVERIFY(pty.master >= 0);
    TComPort port;
    HandOverPump pump(port);
    QString got;
    // Set before the port opens, so that no data can arrive without a receiver. The text is
    // appended because it may come in several pieces.
    port.ReceiveCallBack = [&](const std::string& data) { got += QString::fromStdString(data); };
    port.Port = pty.slavePath;
    port.Open();
    QVERIFY(port.Connected());
    // Seven bytes: five for the time, then carriage return and line feed.
    QCOMPARE(::write(pty.master, "12:00\r\n", 7), 7);
    QTRY_COMPARE(got, QStringLiteral("12:00\r\n"));
    port.Close();
}

void TestHandOverPump::aDestroyedPumpNoLongerWakes() {
    HandOver queue;
    auto pump = std::make_unique<HandOverPump>(queue);
    pump.reset();
    std::atomic<bool> ran{false};
    std::thread worker([&] { queue.Post([&] { ran = true; }); });
    // The event loop runs for these 50 ms, so a wake that outlived the pump would show as a job
    // that ran.
    QTest::qWait(50);
    QVERIFY(!ran.load()); // nobody drained
    // The worker may not have posted yet, so wait until the queue has a job before draining it by
    // hand.
    while (!queue.WaitFor(std::chrono::milliseconds(100))) {
    }
    queue.Drain();
    worker.join();
    QVERIFY(ran.load());
}

// Two receive threads that post again as soon as their job ran keep the queue never empty; the
// window's own events still come between the jobs.
void TestHandOverPump::aFloodLeavesRoomForTheWindowsEvents() {
    HandOver queue;
    HandOverPump pump(queue);
    // Each thread posts 200 jobs of at least 1 ms, so the flood lasts 400 ms or more.
    constexpr int kJobs = 400;
    std::atomic<int> ran{0};
    const auto flood = [&] {
        for (int i = 0; i < kJobs / 2; ++i)
            queue.Post([&] {
                ++ran;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
    };
    std::thread first(flood), second(flood);
    // The event loop does not run here, so both threads have a job queued before the timer is set.
    while (queue.Pending() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Stays at -1 if the window's event never came.
    int ranBeforeTheEvent = -1;
    QTimer::singleShot(0, this, [&] { ranBeforeTheEvent = ran.load(); });
    QTRY_COMPARE_WITH_TIMEOUT(ran.load(), kJobs, 20000);
    first.join();
    second.join();
    // The event must come before 100 of the 400 jobs have run; a pump that emptied the queue in
    // one go would delay it far beyond that.
    QVERIFY2(ranBeforeTheEvent >= 0 && ranBeforeTheEvent < kJobs / 4,
             qPrintable(QString::number(ranBeforeTheEvent)));
}

QTEST_MAIN(TestHandOverPump)
#include "tst_handoverpump.moc"
