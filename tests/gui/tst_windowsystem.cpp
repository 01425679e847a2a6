// Whether a window can be shown is read from the environment before Qt starts.
#include "gui/WindowSystem.h"

#include <QtTest>

#include <cstdlib>

// The rows change real environment variables of the test process, and WindowSystemAvailable() is
// called with no arguments, so the environment is the only input a row gives it.
class TestWindowSystem : public QObject {
    Q_OBJECT
private slots:
    void fromTheEnvironment_data() {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("wayland");
        QTest::addColumn<bool>("available");
        QTest::newRow("nothing set") << "" << "" << "" << false;
        QTest::newRow("X11 display") << "" << ":0" << "" << true;
        QTest::newRow("Wayland display") << "" << "" << "wayland-0" << true;
        QTest::newRow("platform chosen") << "offscreen" << "" << "" << true;
    }
    void fromTheEnvironment() {
        QFETCH(QString, platform);
        QFETCH(QString, display);
        QFETCH(QString, wayland);
        QFETCH(bool, available);
        const QByteArray keep = qgetenv("QT_QPA_PLATFORM");
        // An empty column removes the variable instead of setting it to an empty string, so a
        // display exported by the desktop running the test cannot leak into a row.
        const auto set = [](const char* name, const QString& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value.toUtf8());
        };
        set("QT_QPA_PLATFORM", platform);
        set("DISPLAY", display);
        set("WAYLAND_DISPLAY", wayland);
        // The answer is stored and compared only after the variables are reset: a failing QCOMPARE
        // returns at once and would leave this row's values for the next.
        const bool result = lx40::WindowSystemAvailable();
        qputenv("QT_QPA_PLATFORM", keep);
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        QCOMPARE(result, available);
    }
    void theMessageNamesTheProgramAndTheCommandLineTool() {
        const std::string text = lx40::NoWindowSystemMessage("LX40LED");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check.
        QVERIFY(text.rfind("LX40LED is a window program", 0) == 0);
        QVERIFY(text.find("ssh -X") != std::string::npos);
        QVERIFY(text.find("lx40 upload") != std::string::npos);
    }
};

QTEST_GUILESS_MAIN(TestWindowSystem)
#include "tst_windowsystem.moc"
