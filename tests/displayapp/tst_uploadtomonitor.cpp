// The settings window's upload, end to end, to the far end of the line: F9 and the upload
// button write through an LX40_PORTS alias to `lx40 monitor --pty --json` (a child process)
// and to the display window, and what they decode equals the window's settings.
#include "cli/MonitorProcess.h"
#include "displayapp/DisplayWindow.h"
#include "displayapp/LedFaceView.h"
#include "gui/Notices.h"
#include "seriallink/PortNames.h"
#include "settings/ValueLists.h"
#include "settingsapp/SettingsPages.h"
#include "settingsapp/Tlxform.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

extern char** environ;

using namespace lx40;

namespace {

class NoticeRecorder : public NoticeProvider {
public:
    void showNotice(QWidget*, const QString& text, const QString&) override { texts << text; }
    QStringList texts;
};

} // namespace

class TestUploadToMonitor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void uploadButtonReachesTheMonitor();
    void f9ReachesTheDisplayWindow();
    void monitorsAliasesCoverThePreselectedPort();

private:
    std::unique_ptr<Tlxform> startWindow(const QString& port);

    QTemporaryDir m_dir;
    NoticeRecorder m_notices;
    NoticeProvider* m_previous = nullptr;
};

void TestUploadToMonitor::initTestCase() {
    QVERIFY(m_dir.isValid());
    // No real port anywhere: an empty device tree, no alias file of the user.
    const QString root = m_dir.filePath(QStringLiteral("sysroot"));
    QDir().mkpath(root);
    qputenv("LX40_SYSROOT", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("LX40LED_INI", m_dir.filePath(QStringLiteral("lx40led.ini")).toLocal8Bit());
    m_previous = setNoticeProvider(&m_notices);
}

void TestUploadToMonitor::cleanupTestCase() {
    setNoticeProvider(m_previous);
}

std::unique_ptr<Tlxform> TestUploadToMonitor::startWindow(const QString& port) {
    qputenv("LX40_PORTS", QStringLiteral("COM7=%1").arg(port).toLocal8Bit());
    auto w = std::make_unique<Tlxform>(QStringList{});
    w->show();
    if (!QTest::qWaitFor([&] { return w->startupDone(); }, 10000))
        qWarning("deferred start-up did not run");
    QComboBox* list = w->pages()->Comport_up();
    list->setCurrentIndex(list->findText(QStringLiteral("COM7")));
    return w;
}

void TestUploadToMonitor::uploadButtonReachesTheMonitor() {
    test::MonitorProcess monitor(LX40_CLI_PATH, {"--pty", "--json"}, environ);
    QVERIFY(monitor.Running());
    const QString pty = QString::fromStdString(test::jsonField(monitor.ReadLine(), "port"));
    QVERIFY(pty.startsWith(QStringLiteral("/dev/pts/")));

    auto w = startWindow(pty);
    SettingsPages* p = w->pages();
    p->bd()->setCurrentIndex(10);
    p->tm()->setCurrentIndex(10);
    p->le()->setCurrentIndex(4);
    p->ht()->clear();
    QTest::keyClicks(p->ht(), QStringLiteral("hiba"));
    const DisplaySettings s = p->settings();
    QTest::mouseClick(p->FeltoltesButton(), Qt::LeftButton);
    QVERIFY(m_notices.texts.isEmpty());

    QCOMPARE(test::jsonField(monitor.ReadLine(), "kind"), std::string("empty"));
    const std::string line = monitor.ReadLine();
    QCOMPARE(test::jsonField(line, "kind"), std::string("settings"));
    QCOMPARE(test::jsonField(line, "taken"), std::string("true"));
    QCOMPARE(test::jsonField(line, "bd"), std::string("57600"));
    QCOMPARE(test::jsonField(line, "ht"), std::string("HIBA"));
    QCOMPARE(test::jsonField(line, "ht"), s.ht);
    const std::pair<const char*, int> numbers[] = {
        {"pr", s.pr}, {"tm", s.tm},         {"kr", s.kr},   {"fe", s.fe},
        {"le", s.le}, {"lh", s.lh},         {"tp", s.tp},   {"bt", s.bt},
        {"hk", s.hk}, {"au", s.au ? 1 : 0}, {"ora", s.ora}, {"nm", s.nm ? 1 : 0}};
    for (const auto& [key, value] : numbers)
        QCOMPARE(test::jsonField(line, key), std::to_string(value));
    QCOMPARE(monitor.Stop(), 0);
}

void TestUploadToMonitor::f9ReachesTheDisplayWindow() {
    DisplayWindow display(DisplayWindow::Options{});
    QVERIFY(!display.portPath().isEmpty());
    auto w = startWindow(display.portPath());
    w->pages()->tp()->setCurrentIndex(3);
    w->activateWindow();
    w->pages()->tp()->setFocus();
    QTest::keyClick(w.get(), Qt::Key_F9);
    QTRY_COMPARE(display.display().Settings().tp, 3);
    const DisplayFace::Mode mode = display.faceView()->face().mode;
    QVERIFY(mode == DisplayFace::Mode::Ok || mode == DisplayFace::Mode::Save);
    QVERIFY(m_notices.texts.isEmpty());
}

// The README's way without hardware on a PC whose COM1 is a real port: start the monitor, start
// the settings tool with the LX40_PORTS line it prints, F9. The port the tool preselects (COM1,
// the port of the default settings set) must lead to the monitor, never to the real device.
void TestUploadToMonitor::monitorsAliasesCoverThePreselectedPort() {
    QFile::remove(qEnvironmentVariable("LX40LED_INI")); // a first start: the default port COM1
    const QByteArray emptyRoot = qgetenv("LX40_SYSROOT");
    qputenv("LX40_SYSROOT", LX40_FIXTURES_DIR "/tty/oldkernel"); // COM1, COM33, COM65
    qunsetenv("LX40_PORTS");
    test::MonitorProcess monitor(LX40_CLI_PATH, {"--pty", "--json"}, environ);
    const std::string first = monitor.ReadLine();
    const std::string env = test::jsonField(first, "env");
    QVERIFY2(env.rfind("LX40_PORTS=", 0) == 0, first.c_str());
    const QString pty = QString::fromStdString(test::jsonField(first, "port"));
    qputenv("LX40_PORTS", QByteArray::fromStdString(env.substr(std::string("LX40_PORTS=").size())));

    Tlxform w{QStringList{}};
    w.show();
    QVERIFY(QTest::qWaitFor([&] { return w.startupDone(); }, 10000));
    qputenv("LX40_SYSROOT", emptyRoot);
    const QString chosen = w.pages()->Comport_up()->currentText();
    QCOMPARE(chosen, QStringLiteral("COM1"));
    const ResolvedPort resolved = ResolvePort(chosen.toStdString(), PortAliases::FromEnvironment());
    QCOMPARE(QString::fromStdString(resolved.path), pty);
    w.activateWindow();
    QTest::keyClick(&w, Qt::Key_F9);
    QVERIFY(m_notices.texts.isEmpty());
    QCOMPARE(test::jsonField(monitor.ReadLine(), "kind"), std::string("empty"));
    QCOMPARE(test::jsonField(monitor.ReadLine(), "kind"), std::string("settings"));
    QCOMPARE(monitor.Stop(), 0);
}

QTEST_MAIN(TestUploadToMonitor)
#include "tst_uploadtomonitor.moc"
