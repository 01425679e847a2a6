// The clock window end to end: its controls as built, the clock refresh, the support link, and
// uploads to a pseudo terminal named by a LX40_PORTS alias, read back at the master side.
// No real serial device is touched: the device tree is an empty temporary root.
#include "clockapp/ErrorBoxProvider.h"
#include "clockapp/TForm1.h"
#include "gui/Language.h"
#include "gui/Notices.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "seriallink/TComPort.h"
#include "support/PtyPair.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the boxes instead of showing them, with the cursor state at the moment of showing.
class RecordingErrorBox : public lx40::ErrorBoxProvider {
public:
    // One call to showError(). The box is stored by value, so the checks can read it after the
    // upload that raised it has ended.
    struct Box {
        QString text;
        QString reason;
        bool busyCursor = false;
    };
    void showError(QWidget*, const QString& text, const QString& reason) override {
        // overrideCursor() returns null when no override cursor is set. It has to be read inside
        // this call, because a check after the upload sees only the cursor restored by then.
        boxes.push_back({text, reason, QApplication::overrideCursor() != nullptr});
    }
    std::vector<Box> boxes;
};

// Records the programs' notices instead of showing them.
class RecordingNotices : public lx40::NoticeProvider {
public:
    // Only the text is kept; the window and the third argument are dropped, so nothing here can
    // check them.
    void showNotice(QWidget*, const QString& text, const QString&) override { texts << text; }
    QStringList texts;
};

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. One object serves all tests and rows, so init() and cleanup() around each
// run must reset the shared members. A typical test sets the ports, builds a window with
// makeForm(), acts on child widgets found by object name, then reads what the services recorded in
// the members or what arrived at the pseudo terminal.
class TestTForm1 : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsBuilt();
    void highestPortPreselected_data();
    void highestPortPreselected();
    void packetAtFarEnd_data();
    void packetAtFarEnd();
    void clickDuringUploadSendsNothingMore();
    void timerFollowsClockOnlyWhileChecked_data();
    void timerFollowsClockOnlyWhileChecked();
    void portThatDoesNotOpenShowsHibaAndSendsNothing_data();
    void portThatDoesNotOpenShowsHibaAndSendsNothing();
    void errorBoxIsTitledHibaWithErrorIcon();
    void linkOpensSupportAddress();
    void f1OpensTheGuideInTheWindowsLanguage_data();
    void f1OpensTheGuideInTheWindowsLanguage();
    void missingGuideIsReportedWithThePlacesLookedIn_data();
    void missingGuideIsReportedWithThePlacesLookedIn();

private:
    // The services of the returned window hold pointers into this object, so the window must not
    // outlive it. The tests keep it in a local variable.
    std::unique_ptr<TForm1> makeForm();
    // Changes the environment of the whole process. The tests call it before they create the
    // window, so the list of ports is settled by then.
    void setPorts(const QString& aliases) { qputenv("LX40_PORTS", aliases.toLocal8Bit()); }
    // Valid only between init() and cleanup(), while m_pty is set.
    QString ptyPath() const { return QString::fromStdString(m_pty->slavePath); }
    // What has arrived at the far end, up to `want` bytes; waits up to quietMs for the first
    // and each further byte.
    QByteArray farEnd(std::size_t want, int quietMs) const {
        return QByteArray::fromStdString(m_pty->ReadSome(want, quietMs));
    }

    // Held by pointer so that each run gets a new directory; destroying the QTemporaryDir removes
    // the tree from disk.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<lx40::test::PtyPair> m_pty;
    RecordingErrorBox m_errors;
    // Read by the window's clock service at each call, so assigning a new time moves the clock of
    // a window that already exists.
    QTime m_now{10, 30};
    // The pauses asked for, in order and in milliseconds; none of them is really waited for.
    std::vector<int> m_sleeps;
    std::vector<QUrl> m_opened;
};

// Runs before each test and before each data row. If a check fails in here, QtTest does not run
// the test itself.
void TestTForm1::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("root")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("config")));
    // Only the aliases of each test exist: an empty device tree and no alias file of the user.
    qputenv("LX40_SYSROOT", m_dir->filePath(QStringLiteral("root")).toLocal8Bit());
    // Points the user's configuration directory into the temporary tree, so settings on the
    // developer's machine cannot add ports to the list.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toLocal8Bit());
    // The slave end also stays open on the test's side. A terminal's settings can then still be
    // read through m_pty->slave after the window has closed its own descriptor.
    m_pty = std::make_unique<lx40::test::PtyPair>(lx40::test::PtyPair::Slave::KeptOpen);
    QVERIFY(m_pty->master >= 0);
    // The default for tests that don't care about the port list: one port, COM5, leading to the
    // pseudo terminal.
    setPorts(QStringLiteral("COM5=%1").arg(ptyPath()));
    // The recorders live as long as the test object, so entries of the previous test or row would
    // otherwise be counted in this one.
    m_errors.boxes.clear();
    m_now = QTime(10, 30);
    m_sleeps.clear();
    m_opened.clear();
}

// Runs even when the test failed. The other two variables keep their old paths until the next
// init() overwrites them.
void TestTForm1::cleanup() {
    qunsetenv("LX40_PORTS");
    m_pty.reset();
    m_dir.reset();
}

// Builds a window whose clock, link opener, error box and pauses all lead to members of this
// object, so a test can steer the time and inspect the rest.
std::unique_ptr<TForm1> TestTForm1::makeForm() {
    TForm1Services services;
    services.clock = [this] { return m_now; };
    // Keeps the address instead of starting a browser, and answers true as a successful opening
    // would.
    services.openUrl = [this](const QUrl& url) {
        m_opened.push_back(url);
        return true;
    };
    services.errorBox = &m_errors;
    // Returns at once and processes no events, so nothing else can run during an upload.
    // clickDuringUploadSendsNothingMore() needs the opposite and supplies its own function.
    services.sleep = [this](int ms) { m_sleeps.push_back(ms); };
    return std::make_unique<TForm1>(std::move(services));
}

void TestTForm1::windowAsBuilt() {
    auto form = makeForm();
    form->show();
    // Sizes, positions and visibility are settled only once the window is on screen, so the
    // geometry checks below must wait for this.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    QCOMPARE(form->windowTitle(), QStringLiteral("LX40Time"));
    QCOMPARE(form->size(), QSize(577, 394));
    // Equal minimum and maximum sizes are what makes the window impossible to resize.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!(form->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(form->font().pointSize(), 10);

    auto* ora = form->findChild<QComboBox*>(QStringLiteral("ora"));
    auto* perc = form->findChild<QComboBox*>(QStringLiteral("perc"));
    auto* port = form->findChild<QComboBox*>(QStringLiteral("sorosport"));
    auto* button = form->findChild<QPushButton*>(QStringLiteral("Button1"));
    auto* box = form->findChild<QCheckBox*>(QStringLiteral("CheckBox1"));
    auto* label = form->findChild<TMDLabel*>(QStringLiteral("MDLabel1"));
    // findChild() returns null for a wrong name or type; stopping here keeps the lines below from
    // using a null pointer.
    QVERIFY(ora && perc && port && button && box && label);
    QVERIFY(!ora->isEditable() && !perc->isEditable() && !port->isEditable());

    QCOMPARE(ora->count(), 24);
    QCOMPARE(ora->itemText(0), QStringLiteral("0"));
    QCOMPARE(ora->itemText(9), QStringLiteral("9"));
    QCOMPARE(ora->itemText(23), QStringLiteral("23"));
    QCOMPARE(perc->count(), 60);
    // Minutes carry a leading zero and hours do not, the same form in which packetAtFarEnd()
    // expects them on the line: 7:05 becomes 7 and 05.
    QCOMPARE(perc->itemText(0), QStringLiteral("00"));
    QCOMPARE(perc->itemText(7), QStringLiteral("07"));
    QCOMPARE(perc->itemText(59), QStringLiteral("59"));
    // The clock's time at creation.
    QCOMPARE(ora->currentText(), QStringLiteral("10"));
    QCOMPARE(perc->currentText(), QStringLiteral("30"));

    QCOMPARE(button->text(), QStringLiteral("Feltöltés"));
    QCOMPARE(button->size(), QSize(89, 33));
    QVERIFY(box->isChecked());
    QCOMPARE(box->text(), QStringLiteral("Az időpont automatikus frissítése"));
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
             QStringLiteral("Soros (RS232) port:"));
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label2"))->text(), QStringLiteral("Óra:"));
    QCOMPARE(form->findChild<QLabel*>(QStringLiteral("Label3"))->text(), QStringLiteral("Perc:"));

    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), 5000);

    // The instruction label spans the window, holds its whole text and lies above the check box.
    QCOMPARE(label->width(), 529);
    // A label whose text did not wrap would be about one line high, so more than five line heights
    // shows that the long instruction was broken into lines and given room.
    QVERIFY(label->height() > 5 * QFontMetrics(form->font()).height());
    QVERIFY(label->geometry().bottom() < box->geometry().top());
    QVERIFY(label->geometry().top() > perc->geometry().bottom());
    QCOMPARE(label->linkCount(), 1);
    // Both words come from the instruction text. An empty rectangle would mean that the word has
    // no place in the layout.
    QVERIFY(!label->wordRect(QStringLiteral("\"Feltöltés\"")).isEmpty());
    QVERIFY(!label->wordRect(QStringLiteral("oldalon.")).isEmpty());
    QCOMPARE(label->linkFontNormal().pixelSize(), 11);
    QVERIFY(!label->linkFontNormal().underline());
    QVERIFY(label->linkFontHover().underline());
    QCOMPARE(label->linkColorNormal(), QColor(Qt::blue));
    QCOMPARE(label->linkColorHover(), QColor(Qt::red));
    // geometry() is in the parent's coordinates and rect() starts at 0,0, so contains() shows that
    // the control is not cut off at an edge of the window.
    QVERIFY(form->rect().contains(label->geometry()));
    QVERIFY(form->rect().contains(box->geometry()));
    QVERIFY(form->rect().contains(button->geometry()));

    // Tab order: hour, minute, port, button, check box.
    QCOMPARE(ora->nextInFocusChain(), perc);
    QWidget* w = perc;
    const QList<QWidget*> order{port, button, box};
    for (QWidget* expected : order) {
        // Steps at least once, then passes over widgets that the Tab key would not stop at: those
        // that take no focus and those that are hidden. Without this, helper widgets inside the
        // controls could break the comparison.
        do
            w = w->nextInFocusChain();
        while (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(form.get()));
        QCOMPARE(w, expected);
    }
}

// Each %1 is replaced in the test by the path of the pseudo terminal, which isn't known until
// init() has run. Several aliases may name the same device.
void TestTForm1::highestPortPreselected_data() {
    QTest::addColumn<QString>("aliases");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("selected");

    QTest::newRow("one port") << QStringLiteral("COM5=%1") << QStringList{"COM5"} << "COM5";
    QTest::newRow("COM9 over COM1")
        << QStringLiteral("COM1=%1;COM9=%1") << QStringList{"COM1", "COM9"} << "COM9";
    // Sorted as text, COM10 would come first and COM9 last, so COM9 would be chosen. By number the
    // order is 2, 9, 10 and COM10 is chosen.
    QTest::newRow("numeric, not text order") << QStringLiteral("COM10=%1;COM2=%1;COM9=%1")
                                             << QStringList{"COM2", "COM9", "COM10"} << "COM10";
    QTest::newRow("no port") << QString() << QStringList{} << QString();
}

void TestTForm1::highestPortPreselected() {
    QFETCH(QString, aliases);
    QFETCH(QStringList, items);
    QFETCH(QString, selected);
    // The row without ports has no %1, and arg() would print a warning for it, so the empty string
    // is passed on as it is.
    setPorts(aliases.isEmpty() ? QString() : aliases.arg(ptyPath()));

    auto form = makeForm();
    auto* port = form->findChild<QComboBox*>(QStringLiteral("sorosport"));
    QStringList shown;
    for (int i = 0; i < port->count(); ++i)
        shown << port->itemText(i);
    QCOMPARE(shown, items);
    QCOMPARE(port->currentText(), selected);
    // The last item is the selected one. With no ports this gives 0 - 1 = -1, which is how a combo
    // box reports that nothing is selected.
    QCOMPARE(port->currentIndex(), items.size() - 1);
}

// The rows cover one and two digit hours and a padded minute, so the length varies: 0:07 gives 10
// bytes and 12:00 gives 11.
void TestTForm1::packetAtFarEnd_data() {
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QByteArray>("packet");

    QTest::newRow("0:07") << QTime(0, 7) << QByteArray("<,H,0,07,>");
    QTest::newRow("7:05") << QTime(7, 5) << QByteArray("<,H,7,05,>");
    QTest::newRow("12:00") << QTime(12, 0) << QByteArray("<,H,12,00,>");
    QTest::newRow("23:59") << QTime(23, 59) << QByteArray("<,H,23,59,>");
}

void TestTForm1::packetAtFarEnd() {
    QFETCH(QTime, time);
    QFETCH(QByteArray, packet);

    auto form = makeForm();
    // Chosen by hand, with the refresh off, on a window that started at another time.
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    // Index and value are the same here because both lists start at 0 and have no gaps.
    form->findChild<QComboBox*>(QStringLiteral("ora"))->setCurrentIndex(time.hour());
    form->findChild<QComboBox*>(QStringLiteral("perc"))->setCurrentIndex(time.minute());

    // The whole upload runs inside this click, so everything below can be checked as soon as it
    // returns.
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);

    // One byte more than the packet is asked for: nothing may follow it.
    QCOMPARE(farEnd(packet.size() + 1, 300), packet);
    QVERIFY(m_errors.boxes.empty());
    // Confirmed in the window, by the window's clock.
    QCOMPARE(form->statusLine(), QStringLiteral("10:30:00 - Időpont elküldve: COM5, 2400 baud, "
                                                "%1 bájt")
                                     .arg(packet.size()));
    QVERIFY(!form->comPort().Connected());
    QVERIFY(QApplication::overrideCursor() == nullptr);
    // The pause after the packet, then the wait for the closed port.
    QVERIFY(!m_sleeps.empty());
    QCOMPARE(m_sleeps.front(), 100);

    // 2400 baud, 8 data bits, no parity, one stop bit, no flow control.
    termios line{};
    // The settings belong to the terminal and not to one descriptor, so what the window set
    // through its own descriptor can be read here after it has closed the port.
    QCOMPARE(::tcgetattr(m_pty->slave, &line), 0);
    QCOMPARE(::cfgetospeed(&line), speed_t(B2400));
    QCOMPARE(line.c_cflag & CSIZE, tcflag_t(CS8));
    QCOMPARE(line.c_cflag & (PARENB | CSTOPB | CRTSCTS), tcflag_t(0));
}

void TestTForm1::clickDuringUploadSendsNothingMore() {
    // The pauses of the upload process pending events: a second click is delivered then.
    QPushButton* button = nullptr;
    // The upload pauses more than once, but only the first pause clicks. Without the flag, an
    // upload started by the second click would click again from its own pause, without end.
    bool clickedAgain = false;
    // Not makeForm(), because the pause has to click the button. The lambda holds button by
    // reference, and it is filled in below before the first upload starts.
    TForm1Services services;
    services.errorBox = &m_errors;
    services.sleep = [&](int) {
        if (!clickedAgain) {
            clickedAgain = true;
            QTest::mouseClick(button, Qt::LeftButton);
        }
    };
    TForm1 form(std::move(services));
    form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(false);
    form.findChild<QComboBox*>(QStringLiteral("ora"))->setCurrentIndex(7);
    form.findChild<QComboBox*>(QStringLiteral("perc"))->setCurrentIndex(5);
    button = form.findChild<QPushButton*>(QStringLiteral("Button1"));

    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(clickedAgain);
    // A packet is 10 bytes here, so asking for 20 leaves room for a complete second one to show
    // up.
    QCOMPARE(farEnd(20, 300), QByteArray("<,H,7,05,>"));
    QVERIFY(m_errors.boxes.empty());
    QVERIFY(!form.comPort().Connected());
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestTForm1::timerFollowsClockOnlyWhileChecked_data() {
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minute");

    QTest::newRow("checked: the clock wins") << true << "11"
                                             << "45";
    QTest::newRow("unchecked: the choice stays") << false << "3"
                                                 << "15";
}

void TestTForm1::timerFollowsClockOnlyWhileChecked() {
    QFETCH(bool, checked);
    QFETCH(QString, hour);
    QFETCH(QString, minute);

    auto form = makeForm();
    auto* ora = form->findChild<QComboBox*>(QStringLiteral("ora"));
    auto* perc = form->findChild<QComboBox*>(QStringLiteral("perc"));
    // The box is set first, then a time is chosen by hand, and only then does the clock move on. A
    // tick therefore finds 3:15 in the window and 11:45 on the clock, and the two rows differ in
    // which one remains.
    form->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->setChecked(checked);
    ora->setCurrentIndex(3);
    perc->setCurrentIndex(15);
    m_now = QTime(11, 45);

    // A tick of the window's own timer, without waiting for it.
    auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
    // timeout is a private signal of QTimer and cannot be emitted from here, so it is called by
    // name. The result is false if no such method is found.
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout"));

    QCOMPARE(ora->currentText(), hour);
    QCOMPARE(perc->currentText(), minute);
}

// The first column picks the setup in the test; a %1 in the reason stands for the device path,
// filled in there.
void TestTForm1::portThatDoesNotOpenShowsHibaAndSendsNothing_data() {
    QTest::addColumn<QString>("case_");
    QTest::addColumn<QString>("reason"); // the start of the reason, in Hungarian
    QTest::newRow("no port at all") << "none"
                                    << "Nincs kiválasztott soros port.";
    QTest::newRow("device missing") << "missing"
                                    << "%1: az eszköz nem létezik";
    QTest::newRow("held by another program") << "held"
                                             << "%1: a portot egy másik program használja";
}

void TestTForm1::portThatDoesNotOpenShowsHibaAndSendsNothing() {
    QFETCH(QString, case_);
    QFETCH(QString, reason);
    // Stays -1 unless the row needs a lock, so the close below knows whether there is anything to
    // close.
    int holder = -1;
    if (case_ == QLatin1String("none")) {
        setPorts(QString());
    } else if (case_ == QLatin1String("missing")) {
        const QString device = m_dir->filePath(QStringLiteral("no-such-tty"));
        setPorts(QStringLiteral("COM5=%1").arg(device));
        reason = reason.arg(device);
    } else {
        // The alias COM5 from init() still holds here, so the window will try the same device that
        // is locked below.
        reason = reason.arg(ptyPath());
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        holder = ::open(m_pty->slavePath.c_str(), O_RDWR | O_NOCTTY);
        QVERIFY(holder >= 0);
        // flock() locks belong to the open file description, so this one conflicts with a second
        // open of the device even in the same process. That lets the test play the other program.
        // LOCK_NB makes the call fail instead of waiting.
        QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    }

    auto form = makeForm();
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    // Closed before the first check, because a failing QCOMPARE leaves the function at once and
    // would keep the descriptor and its lock.
    if (holder >= 0)
        ::close(holder);

    QCOMPARE(m_errors.boxes.size(), std::size_t(1));
    QCOMPARE(m_errors.boxes[0].text, QStringLiteral("A port megnyitása nem sikerült.\n\n"));
    // Only the beginning is compared, so the reason may go on with further details.
    QVERIFY2(m_errors.boxes[0].reason.startsWith(reason), qPrintable(m_errors.boxes[0].reason));
    QVERIFY2(!m_errors.boxes[0].busyCursor, "the cursor is back before the box shows");
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QVERIFY(!form->comPort().Connected());
    // The pauses belong to a port that was opened; a failed opening must end before the first one.
    QVERIFY(m_sleeps.empty());
    QCOMPARE(farEnd(1, 200), QByteArray());
    // The status line says so beside the box.
    QCOMPARE(form->statusLine(),
             QStringLiteral("10:30:00 - Az időpont küldése sikertelen: ") +
                 (case_ == QLatin1String("none") ? QStringLiteral("nincs kiválasztott soros port")
                                                 : QStringLiteral("COM5 nem nyitható meg")));
}

void TestTForm1::errorBoxIsTitledHibaWithErrorIcon() {
    QString title;
    QString text;
    QString reason;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // showError() does not return until the box is closed, so the inspection is queued beforehand
    // and runs inside the box's own event loop. The values are copied out because the box is gone
    // afterwards.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        reason = box->informativeText();
        icon = box->icon();
        // Ends the box's event loop, which lets showError() return below.
        box->accept();
    });
    lx40::MessageBoxErrorProvider provider;
    provider.showError(nullptr, QStringLiteral("A port megnyitása nem sikerült.\n\n"),
                       QStringLiteral("/dev/ttyS3: No such file or directory"));

    QCOMPARE(title, QStringLiteral("Hiba"));
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(text, QStringLiteral("A port megnyitása nem sikerült.\n\n"));
    QCOMPARE(reason, QStringLiteral("/dev/ttyS3: No such file or directory"));
}

void TestTForm1::linkOpensSupportAddress() {
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    auto* label = form->findChild<TMDLabel*>(QStringLiteral("MDLabel1"));
    QSignalSpy clicks(label, &TMDLabel::linkClicked);

    // Items are counted from 0 but links from 1: the rectangle of item 0 is clicked, and the
    // signal is expected to report link 1.
    const QRect link = label->linkItemRect(0);
    QVERIFY(!link.isEmpty());
    QTest::mouseClick(label, Qt::LeftButton, {}, link.center());

    QCOMPARE(clicks.size(), 1);
    QCOMPARE(clicks[0][0].toInt(), 1);
    QCOMPARE(m_opened.size(), std::size_t(1));
    // What the link opens depends on whether a support address is built in, so the test accepts
    // either build and checks the matching target.
    if (lx40::supportAddress().isEmpty()) {
        // No support address built in: the link names the guide and opens it, from a file.
        QCOMPARE(clicks[0][1].toString(), QStringLiteral("felhasználói kézikönyv"));
        QVERIFY2(m_opened[0].isLocalFile(), qPrintable(m_opened[0].toString()));
        QVERIFY(m_opened[0].path().endsWith(QStringLiteral("/guide/hu/index.html")));
        QVERIFY(QFileInfo(m_opened[0].toLocalFile()).isFile());
    } else {
        QCOMPARE(clicks[0][1].toString(), lx40::supportAddress());
        QCOMPARE(m_opened[0], QUrl(lx40::supportAddress()));
    }

    // Only link 1 exists; another index opens nothing.
    form->MDLabel1LinkClicked(2, QStringLiteral("x"));
    QCOMPARE(m_opened.size(), std::size_t(1));
}

void TestTForm1::f1OpensTheGuideInTheWindowsLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("page");
    QTest::newRow("hu") << false << QStringLiteral("/guide/hu/index.html");
    QTest::newRow("en") << true << QStringLiteral("/guide/en/index.html");
}

void TestTForm1::f1OpensTheGuideInTheWindowsLanguage() {
    QFETCH(bool, english);
    QFETCH(QString, page);
    // The language applies to the whole program and is set before the window is created, so that
    // its texts and its guide follow it.
    lx40::installLanguage(english ? lx40::UiLanguage::English : lx40::UiLanguage::Hungarian);
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The key goes to a combo box rather than to the window itself, which shows that F1 also works
    // while a control has the focus.
    QTest::keyClick(form->findChild<QComboBox*>(QStringLiteral("perc")), Qt::Key_F1);
    // Set back before the first check below, since a failing check leaves the function and later
    // tests compare Hungarian texts.
    lx40::installLanguage(lx40::UiLanguage::Hungarian);
    QCOMPARE(m_opened.size(), std::size_t(1));
    QVERIFY2(m_opened[0].isLocalFile() && m_opened[0].path().endsWith(page),
             qPrintable(m_opened[0].toString()));
    QFile guide(m_opened[0].toLocalFile());
    QVERIFY(guide.open(QIODevice::ReadOnly));
    // The path alone would not show a page stored in the wrong folder; the lang attribute in the
    // file does.
    QVERIFY(guide.readAll().contains(QStringLiteral("<html lang=\"%1\">")
                                         .arg(english ? QStringLiteral("en") : QStringLiteral("hu"))
                                         .toUtf8()));
}

void TestTForm1::missingGuideIsReportedWithThePlacesLookedIn_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("hu") << false << QStringLiteral("A felhasználói kézikönyv nem található.");
    QTest::newRow("en") << true << QStringLiteral("The user guide was not found.");
}

void TestTForm1::missingGuideIsReportedWithThePlacesLookedIn() {
    QFETCH(bool, english);
    QFETCH(QString, sentence);
    // The program seems to lie in a folder with no guide anywhere around it.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("prefix/bin")));
    // The setter returns the previous folder, which is put back below before the checks so that a
    // failure cannot affect later tests.
    const QString previousDir =
        lx40::setUserGuideProgramDir(m_dir->filePath(QStringLiteral("prefix/bin")));
    // Declared before the provider scope that points to it, so it is destroyed after that scope
    // has ended.
    RecordingNotices notices;
    lx40::ScopedNoticeProvider recording(&notices);
    lx40::installLanguage(english ? lx40::UiLanguage::English : lx40::UiLanguage::Hungarian);
    auto form = makeForm();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form->findChild<QComboBox*>(QStringLiteral("perc")), Qt::Key_F1);
    // Asks for link 1 directly, without a mouse click. This is the second way to the guide, but
    // only when no support address is built in.
    form->MDLabel1LinkClicked(1, QString());
    lx40::installLanguage(lx40::UiLanguage::Hungarian);
    lx40::setUserGuideProgramDir(previousDir);

    const bool linkOpensGuide = lx40::supportAddress().isEmpty();
    // Without a support address, F1 and the link both look for the guide: nothing is opened and
    // two notices appear. With one, only F1 fails, and the link opens its address: one opened, one
    // notice.
    QCOMPARE(m_opened.size(), std::size_t(linkOpensGuide ? 0 : 1));
    QCOMPARE(notices.texts.size(), linkOpensGuide ? 2 : 1);
    // The guide is looked for beside the program's folder: from prefix/bin the notice must name
    // prefix/share/lx40/guide/hu/index.html, or en for English.
    const QString place = QDir::toNativeSeparators(m_dir->filePath(
        QStringLiteral("prefix/share/lx40/guide/%1/index.html").arg(english ? "en" : "hu")));
    for (const QString& text : notices.texts) {
        QVERIFY2(text.startsWith(sentence), qPrintable(text));
        QVERIFY2(text.contains(place), qPrintable(text));
    }
    QVERIFY(m_errors.boxes.empty()); // a missing guide is no error box
}

QTEST_MAIN(TestTForm1)
#include "tst_tform1.moc"
