// lx40-display listening on a port it holds (lock file and all) and ended by SIGINT (Ctrl-C),
// SIGTERM or SIGHUP: the signal still ends it, and the port is left free.
#include "seriallink/PortLockFile.h"
#include "support/PtyPair.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class ReleaseOnSignal : public QObject {
    Q_OBJECT

private slots:
    void aHeldPortKeepsNoLockFile_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void aHeldPortKeepsNoLockFile() {
        QFETCH(int, signal);
        lx40::test::PtyPair pty;
        QVERIFY(!pty.slavePath.empty());
        QTemporaryDir locks;
        QVERIFY(locks.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LX40_LOCK_DIR"), locks.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess display;
        display.setProcessEnvironment(env);
        display.start(QStringLiteral(LX40_DISPLAY_PATH),
                      {QStringLiteral("--port"), QString::fromStdString(pty.slavePath)});
        QVERIFY(display.waitForStarted());
        const QString lock =
            locks.path() + '/' + QString::fromStdString(lx40::LockFileName(pty.slavePath));
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(lock), 20000);

        ::kill(static_cast<pid_t>(display.processId()), signal);
        QVERIFY(display.waitForFinished(20000));
        QCOMPARE(display.exitStatus(), QProcess::CrashExit); // the signal's own end
        QVERIFY2(!QFileInfo::exists(lock), "lock file left behind");
    }
};

QTEST_GUILESS_MAIN(ReleaseOnSignal)
#include "tst_releaseonsignal.moc"
