// The settings window end to end: uploads go to a pseudo terminal named by a LX40_PORTS alias,
// the tool settings file is a temporary file named by LX40LED_INI, and notices and file dialogs
// are replaced by recorders so that nothing blocks on a modal box.
#include "gui/DialogProvider.h"
#include "gui/Language.h"
#include "gui/Notices.h"
#include "gui/TMDLabel.h"
#include "gui/UserGuide.h"
#include "settings/IniFile.h"
#include "settings/SettingsPacket.h"
#include "settingsapp/FirstDialogFolder.h"
#include "settingsapp/NavigationTree.h"
#include "settingsapp/RadioGroup.h"
#include "settingsapp/SettingsPages.h"
#include "settingsapp/Tlxform.h"

#include "OffscreenScreen.h"
#include "WindowSurroundings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

using namespace lx40;

namespace {

// Holds copies of the two strings a notice was raised with. The parent widget is not kept, so an
// entry stays usable after its window is gone.
struct RecordedNotice {
    QString text;
    QString reason;
};

// Takes the place of the message boxes while a test runs. Both methods return at once, so a click
// that raises a notice or the save question comes back to the test instead of waiting for a user.
// Tests then read what was shown from `notices` and how often the question came from `questions`.
class NoticeRecorder : public NoticeProvider {
public:
    void showNotice(QWidget*, const QString& text, const QString& reason) override {
        notices.push_back({text, reason});
    }
    // "Menti a módosításokat?": counted, answered with `answer`.
    SaveChoice askToSaveChanges(QWidget*) override {
        // The count goes up whatever the answer is, so a test can tell "asked and refused" from
        // "not asked at all".
        ++questions;
        return answer;
    }
    QList<RecordedNotice> notices;
    int questions = 0;
    // Cancel is the answer a test gets without asking for another one: an unexpected question then
    // stops the action, which shows up in the checks after it. A test that wants the action to go
    // on sets Save or Discard first.
    SaveChoice answer = SaveChoice::Cancel;
};

// Takes the place of the file dialogs: it notes the folder the dialog would have started in and
// gives back a path set beforehand. The folder is noted even when the answer is empty, so
// cancelled dialogs are counted too.
class FakeDialogs : public DialogProvider {
public:
    QString openFileName(QWidget*, const QString& folder) override {
        openFolders << folder;
        return openAnswer;
    }
    QString saveFileName(QWidget*, const QString& folder) override {
        saveFolders << folder;
        return saveAnswer;
    }
    // An empty string stands for a cancelled dialog, which is what both answers are until a test
    // sets them.
    QString openAnswer;
    QString saveAnswer;
    // One entry is added per dialog, so the size tells how many dialogs opened and last() gives
    // the start folder of the latest.
    QStringList openFolders;
    QStringList saveFolders;
};

// Picks a listed port by its exact text. For a port that is not listed findText() gives -1, which
// clears the selection, and the comparison then fails. A failed check returns from this helper,
// not from the test that called it, though the test is marked as failed.
void selectPort(Tlxform& w, const char* port) {
    QComboBox* list = w.pages()->Comport_up();
    list->setCurrentIndex(list->findText(QString::fromLatin1(port)));
    QCOMPARE(w.pages()->selectedPort(), QString::fromLatin1(port));
}

// Gives the raw bytes without any line end conversion. A file that cannot be opened reads as
// empty, so "unchanged" comparisons also hold where the file existed neither before nor after.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes go out as given, since the file is not opened in text mode: the CR LF in the test data
// stays CR LF. Truncating matters because paths are used again, and a shorter content would
// otherwise keep the tail of the older one. The file is closed on return, before a window reads
// it.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

} // namespace

// The tests share one temporary folder, one pseudo terminal and one pair of recorders; init() and
// cleanup() bring these back to a known state around every test and data row. Windows are local to
// the test functions, so they are gone before cleanup() takes the recorders away.
class TestTlxform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test pairs slots by name: the one ending in _data fills the table, then the slot without
    // the ending runs once per row, with init() and cleanup() around each run. Renaming one of a
    // pair needs the same change in the other.
    void f9SendsEmptyAndSettingsPacket_data();
    void f9SendsEmptyAndSettingsPacket();
    void uploadButtonSendsControlValuesAndSavesThem();
    void commaIsRefusedWithoutSendingOrSaving_data();
    void commaIsRefusedWithoutSendingOrSaving();
    void aListWithoutAnItemIsRefusedWithoutSendingOrSaving_data();
    void aListWithoutAnItemIsRefusedWithoutSendingOrSaving();
    void displayTestWritesNoSettings();
    void portThatDoesNotOpenIsReportedWithReason();
    void commandLineFileIsShownWithItsPort();
    void missingCommandLineFileLeavesCreatedValues();
    void noArgumentShowsLastUploadedSettings();
    void formPosRestore_data();
    void formPosRestore();
    void placeIsSavedWhenTheWindowGoes();
    void treeMapsAbsoluteIndexWithNodeCollapsed();
    void dialogsMoveOnlyTheirOwnFolder();
    void failedSaveSaysSo();
    void refreshSelectsHighestPort();
    void theConsolePortIsMarkedInBothLists();
    void secondShowingDoesNotReload();
    void defaultsAndCopyButtons();
    void errorTextFilter();
    void hiddenPagesAreMadeWhenFirstShown();
    void settingsAreTheSameWhetherPagesWereShown();
    void everyControlCarriesItsName_data();
    void everyControlCarriesItsName();
    void instructionLabelFollowsPanelWidth();
    void titleBarMaximisesAndRestores();
    void shrinkingStopsAtMinimum();
    void descriptionStopsAtItsLimit();
    void tabLeavesTheDescription();
    void firstDialogFolder_data();
    void firstDialogFolder();
    void dialogsStartInTheFirstFolder();
    void marginShowsResizeCursors_data();
    void marginShowsResizeCursors();
    void infoLinksOpenDetailsAndAssociate();
    void f1AndSupportLinkOpenTheGuideInTheWindowsLanguage_data();
    void f1AndSupportLinkOpenTheGuideInTheWindowsLanguage();
    void missingGuideIsReportedWithThePlacesLookedIn_data();
    void missingGuideIsReportedWithThePlacesLookedIn();
    void fileWithoutSettingsIsRefused_data();
    void fileWithoutSettingsIsRefused();
    void unsavedChangesAreAskedAbout_data();
    void unsavedChangesAreAskedAbout();
    void keptSetsAskNothing();
    void sendsAreConfirmedInTheStatusLine_data();
    void sendsAreConfirmedInTheStatusLine();
    void titleNamesTheOpenFile();
    void portOfAnotherPcIsShownAndRefused();

private:
    // The arguments are what would stand on the command line after the program's name. Without
    // any, the window takes its values from the tool settings file.
    std::unique_ptr<Tlxform> startWindow(const QStringList& args = {});
    // F1 in a field, then the support link where it leads to the guide, in a window of the
    // given language; what the window asked the desktop to open goes to `opened`.
    void askForTheGuide(bool english, QList<QUrl>& opened);
    // What arrived at the far end: up to `expected` bytes (0: whatever is there now).
    QByteArray readPty(int expected) { return test::readFarEnd(m_line, expected); }
    QString iniPath() const { return m_dir.filePath(QStringLiteral("lx40led.ini")); }
    // Reads the file from the disk anew at every call, so a check sees what the window has really
    // written up to that moment.
    IniFile toolIni() const { return IniFile::load(iniPath().toStdString()).file; }

    // Lives as long as the test object, so files written by one test or row are still there for
    // the next. Tests that depend on a file being absent remove it first.
    QTemporaryDir m_dir;
    // One pair serves all tests. Bytes that a test sends and does not read stay in the line, which
    // is why init() empties it.
    test::PtyPair m_line{test::PtyPair::Slave::KeptOpenRaw};
    QString m_slavePath;
    NoticeRecorder m_notices;
    FakeDialogs m_dialogs;
    // The providers that were in place before init(), as the setters returned them; cleanup()
    // hands them back.
    NoticeProvider* m_previousNotices = nullptr;
    DialogProvider* m_previousDialogs = nullptr;
};

// A failed check here makes Qt Test skip the test functions, so none of them runs without its
// folder or its pseudo terminal.
void TestTlxform::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_line.master >= 0);
    m_slavePath = QString::fromStdString(m_line.slavePath);
    // Only the pseudo terminal exists: an empty device tree, no alias file of the user.
    test::useTestSurroundings(m_dir, m_slavePath, iniPath());
}

// Every test begins like a first start: no tool settings file, no recorded notices, dialogs that
// are cancelled and a save question answered with Cancel. Tests that need stored values write the
// file before they make their window.
void TestTlxform::init() {
    QFile::remove(iniPath());
    m_notices.notices.clear();
    m_notices.questions = 0;
    m_notices.answer = SaveChoice::Cancel;
    // Assigning a fresh object clears the two answers and both folder lists in one step, including
    // members added later.
    m_dialogs = FakeDialogs();
    m_previousNotices = setNoticeProvider(&m_notices);
    m_previousDialogs = setDialogProvider(&m_dialogs);
    readPty(0); // drop anything left over
}

// Qt Test runs this after a failed test as well, so what is put back here does not depend on the
// test reaching its last line.
void TestTlxform::cleanup() {
    setNoticeProvider(m_previousNotices);
    setDialogProvider(m_previousDialogs);
    // Several tests point COM7 at a missing device or add a second port to the variable. A window
    // started by the next test reads it again, so it has to name the one pseudo terminal by then.
    qputenv("LX40_PORTS", QStringLiteral("COM7=%1").arg(m_slavePath).toLocal8Bit());
}

std::unique_ptr<Tlxform> TestTlxform::startWindow(const QStringList& args) {
    return test::shownAndStarted(std::make_unique<Tlxform>(args));
}

// The key has to work whatever holds the focus, so the rows cover a list, a line edit, a text memo
// and the tree, widgets that handle keys in their own ways. The page number is the one nodeAt()
// takes, and it must be the page that carries the control, or the control could not get the focus.
void TestTlxform::f9SendsEmptyAndSettingsPacket_data() {
    QTest::addColumn<QString>("focusName");
    QTest::addColumn<int>("page");
    QTest::newRow("combo tm") << "tm" << 2;
    QTest::newRow("edit ht") << "ht" << 8;
    QTest::newRow("memo leiras") << "leiras" << 0;
    QTest::newRow("tree") << "tree1" << 10;
    QTest::newRow("port list") << "Comport_up" << 10;
}

void TestTlxform::f9SendsEmptyAndSettingsPacket() {
    QFETCH(QString, focusName);
    QFETCH(int, page);
    auto w = startWindow();
    selectPort(*w, "COM7");
    // The page is chosen before the control is looked up because a page's widgets are made when it
    // is first shown; earlier, findChild() would find nothing for a page not yet visited.
    w->tree()->setCurrentItem(w->tree()->nodeAt(page));
    auto* focus = w->findChild<QWidget*>(focusName);
    QVERIFY(focus);
    w->activateWindow();
    focus->setFocus();
    // Activating a window is answered by the window system some time later, so the focus is waited
    // for. Without this the key could be sent before the control has it.
    QTRY_COMPARE(QApplication::focusWidget(), focus);

    QTest::keyClick(focus, Qt::Key_F9);

    // The expected packet comes from the same builder the window's settings go through, so this
    // test proves the key's way to the upload and the order on the line. The packet's own bytes
    // are checked against a literal in the upload button's test.
    const PacketResult expected = buildSettingsPacket(w->pages()->settings());
    QVERIFY(expected.ok());
    // An empty packet goes first, then the settings packet directly after it, with nothing between
    // or behind.
    const QByteArray wire = QByteArray("<>") + QByteArray::fromStdString(expected.packet);
    QCOMPARE(readPty(wire.size()), wire);
    QVERIFY(m_notices.notices.isEmpty());
}

// Sets the controls by hand and compares the line with a written-out packet, so a change in field
// order or in a value's form shows here even if the builder and the window agree with each other.
void TestTlxform::uploadButtonSendsControlValuesAndSavesThem() {
    auto w = startWindow();
    selectPort(*w, "COM7");
    SettingsPages* p = w->pages();
    // The worked example: LF / k / 19200 / 7E1 / 100% / 2 / 3 / 0.00 / narrow / ? / HIBA ...
    p->tm()->setCurrentIndex(10);
    p->kr()->setCurrentIndex(107);
    p->bd()->setCurrentIndex(7);
    p->pr()->setCurrentIndex(10);
    p->fe()->setCurrentIndex(6);
    p->le()->setCurrentIndex(2);
    p->lh()->setCurrentIndex(3);
    p->tp()->setCurrentIndex(2);
    p->bt()->setCurrentIndex(2);
    p->hk()->setCurrentIndex(63);
    p->ht()->clear();
    // Typed in lower case on purpose: the packet and the settings file must both hold HIBA.
    QTest::keyClicks(p->ht(), QStringLiteral("hiba"));
    p->au()->setChecked(false);
    p->ora()->setItemIndex(3);
    p->nm()->setChecked(true);
    p->verziogroup()->setItemIndex(0);

    // Runs inside the burst, where the sequence processes pending events.
    bool buttonsOffDuringBurst = false;
    bool busyDuringBurst = false;
    // The timer is queued before the click, so it fires the first time the upload processes
    // events. If the upload stopped doing so, both flags would still be false at the checks below
    // and the test would fail.
    QTimer::singleShot(0, w.get(), [&] {
        buttonsOffDuringBurst =
            !p->FeltoltesButton()->isEnabled() && !p->KijelzotesztButton()->isEnabled();
        // overrideCursor() gives a null pointer when no cursor is set, so it is tested before its
        // shape is read.
        busyDuringBurst = QApplication::overrideCursor() &&
                          QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::keyClick(w.get(), Qt::Key_F9); // a second request while the first one runs
    });
    QTest::mouseClick(p->FeltoltesButton(), Qt::LeftButton);

    // The list at index 7 goes out as the rate itself, 19200, and so do the character codes 10 and
    // 107. Check boxes become 0 or 1: the unchecked `au` gives the 0 after HIBA and the checked
    // `nm` the closing 1, with the 3 of `ora` between them.
    const QByteArray wire("<><,19200,10,10,107,6,2,3,2,2,63,HIBA,0,3,1,>");
    QCOMPARE(readPty(wire.size()), wire);
    // The click returns after the upload has ended, and the second request was made inside it, so
    // a second burst would already be waiting here.
    QCOMPARE(readPty(0), QByteArray()); // exactly one burst: the second request was dropped
    QVERIFY(buttonsOffDuringBurst);
    QVERIFY(busyDuringBurst);
    // The wait cursor must be gone once the upload is over. Override cursors are stacked, so one
    // that is set without being restored would stay on the whole application.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(p->FeltoltesButton()->isEnabled());
    QVERIFY(p->KijelzotesztButton()->isEnabled());
    const IniFile ini = toolIni();
    // The file stores the list's index, 7, where the packet carried the rate 19200. A missing key
    // becomes an empty string and so fails the comparison instead of reading an empty optional.
    QCOMPARE(ini.readString("LX4", "bd").value_or(""), std::string("7"));
    QCOMPARE(ini.readString("LX4", "ht").value_or(""), std::string("HIBA"));
    QCOMPARE(ini.readString("LX4", "ve").value_or(""), std::string("0"));
    QCOMPARE(ini.readString("LX4", "port").value_or(""), std::string("COM7"));
}

void TestTlxform::commaIsRefusedWithoutSendingOrSaving_data() {
    QTest::addColumn<QString>("list");
    QTest::newRow("terminating") << "tm";
    QTest::newRow("mandatory") << "kr";
}

void TestTlxform::commaIsRefusedWithoutSendingOrSaving() {
    QFETCH(QString, list);
    auto w = startWindow();
    selectPort(*w, "COM7");
    // Taken after the window has started, so anything written at start is already in it and the
    // comparison at the end covers the key press alone.
    const QByteArray before = readFile(iniPath());
    // The character lists are ordered by character code, so index 44 is the comma. The packet
    // separates its fields with commas, and one inside a field would shift all that follow.
    qobject_cast<QComboBox*>(w->pages()->fieldControl(list))->setCurrentIndex(44);

    QTest::keyClick(w.get(), Qt::Key_F9);

    QCOMPARE(m_notices.notices.size(), 1);
    QCOMPARE(m_notices.notices[0].text,
             QStringLiteral("A \",\" karakter nem használható a beállítások között."));
    QCOMPARE(readPty(0), QByteArray());
    QCOMPARE(readFile(iniPath()), before);
}

// A list left without an item (a settings file's value out of range reads so) would give a packet
// the display refuses: the notice names the field, nothing is sent and nothing saved.
void TestTlxform::aListWithoutAnItemIsRefusedWithoutSendingOrSaving_data() {
    // The second column is the field as the notice names it: its caption in quotes, then its short
    // name in brackets.
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("named");
    QTest::newRow("baud rate") << "bd" << "\"Baudrate\" (bd)";
    QTest::newRow("decimal point") << "tp" << "\"Tizedespont helye\" (tp)";
}

void TestTlxform::aListWithoutAnItemIsRefusedWithoutSendingOrSaving() {
    QFETCH(QString, list);
    QFETCH(QString, named);
    auto w = startWindow();
    selectPort(*w, "COM7");
    const QByteArray before = readFile(iniPath());
    // An index of -1 leaves the list with no item chosen, the same state a value outside the list
    // leads to.
    qobject_cast<QComboBox*>(w->pages()->fieldControl(list))->setCurrentIndex(-1);

    QTest::keyClick(w.get(), Qt::Key_F9);

    QCOMPARE(m_notices.notices.size(), 1);
    // The notice is compared by its beginning only, up to and including the named field, so the
    // wording after that may change without touching this test.
    QVERIFY2(m_notices.notices[0].text.startsWith(
                 QStringLiteral("Nincs kiválasztott elem ebben a beállításban: ") + named),
             qPrintable(m_notices.notices[0].text));
    QCOMPARE(readPty(0), QByteArray());
    QCOMPARE(readFile(iniPath()), before);
}

// The test packet is seven bytes in all, the two of the empty packet and five of its own. It says
// nothing about the settings, so unlike an upload it must leave no section [LX4] behind.
void TestTlxform::displayTestWritesNoSettings() {
    auto w = startWindow();
    selectPort(*w, "COM7");
    QTest::mouseClick(w->pages()->KijelzotesztButton(), Qt::LeftButton);
    QCOMPARE(readPty(7), QByteArray("<><,<<>"));
    QVERIFY(!toolIni().hasSection("LX4"));
    QVERIFY(m_notices.notices.isEmpty());
}

void TestTlxform::portThatDoesNotOpenIsReportedWithReason() {
    // COM7 names a device that does not exist.
    qputenv("LX40_PORTS", QByteArray("COM7=") + m_dir.filePath("missing-tty").toLocal8Bit());
    // The window is made after the variable is set, since it builds its port list while starting.
    // COM7 is still listed, because the alias names it whether or not the device exists; the
    // failure comes when the upload opens it.
    auto w = startWindow();
    selectPort(*w, "COM7");

    QTest::mouseClick(w->pages()->FeltoltesButton(), Qt::LeftButton);

    QCOMPARE(m_notices.notices.size(), 1);
    QCOMPARE(m_notices.notices[0].text, QStringLiteral("A soros port nem nyitaható meg !"));
    // The system's reason, in Hungarian, naming the device.
    QCOMPARE(m_notices.notices[0].reason,
             QStringLiteral("%1: az eszköz nem létezik (a port nincs a gépben, vagy az "
                            "átalakító nincs csatlakoztatva).")
                 .arg(m_dir.filePath("missing-tty")));
    // The buttons are switched off for the time of a send, and a send that fails has to switch
    // them on again too.
    QVERIFY(w->pages()->FeltoltesButton()->isEnabled());
    QVERIFY(w->pages()->KijelzotesztButton()->isEnabled());
    // The upload's settings are kept even though the port did not open.
    QVERIFY(toolIni().hasSection("LX4"));
}

// The file wins over the tool settings file: bd is 2 here and not the stored 9. Blank and quotes
// in the name check that the argument is taken as one path, and the lower-case com7 in the file
// must select the listed COM7.
void TestTlxform::commandLineFileIsShownWithItsPort() {
    const QString file = m_dir.filePath(QStringLiteral("scale 1 \"east\".lx4"));
    writeFile(file, "[LX4]\r\nbd=2\r\ntm=10\r\nht=KG\r\nnev=Kapu\r\nport=com7\r\n");
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\nport=COM7\r\n");
    auto w = startWindow({file});
    QCOMPARE(w->pages()->bd()->currentIndex(), 2);
    QCOMPARE(w->pages()->tm()->currentText(), QStringLiteral("#10 (LF)"));
    QCOMPARE(w->pages()->ht()->text(), QStringLiteral("KG"));
    QCOMPARE(w->pages()->merlegnev()->text(), QStringLiteral("Kapu"));
    QCOMPARE(w->pages()->selectedPort(), QStringLiteral("COM7"));
}

// A named file that is missing does not fall back to the last uploaded settings: the stored 9 is
// ignored and the fields stay as the window created them, 5 for one list and no selection for the
// character lists.
void TestTlxform::missingCommandLineFileLeavesCreatedValues() {
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\n");
    const QString missing = m_dir.filePath(QStringLiteral("nothing-here.lx4"));
    auto w = startWindow({missing});
    QCOMPARE(w->pages()->bd()->currentIndex(), 5);
    QCOMPARE(w->pages()->tm()->currentIndex(), -1);
    QCOMPARE(w->pages()->hk()->currentIndex(), -1);
    // A typo on the command line is named, not passed over.
    QCOMPARE(m_notices.notices.size(), 1);
    QCOMPARE(m_notices.notices[0].text, QStringLiteral("A file nem olvasható be !"));
    QVERIFY2(m_notices.notices[0].reason.startsWith(missing + QStringLiteral(": nincs ilyen fájl")),
             qPrintable(m_notices.notices[0].reason));
    // Fields left as created count as kept, so closing this window would not ask about saving.
    QVERIFY(!w->hasUnsavedChanges());
    // The three character lists are built, identical, and have no selection yet.
    for (QComboBox* list : {w->pages()->tm(), w->pages()->kr(), w->pages()->hk()}) {
        // The entries cover the codes 0 to 126 and the index equals the code. Other tests rely on
        // that, for example when they choose 44 for the comma or 10 for LF.
        QCOMPARE(list->count(), 127);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->itemText(13), QStringLiteral("#13 (CR)"));
        QCOMPARE(list->itemText(44), QStringLiteral(","));
        QCOMPARE(list->itemText(126), QStringLiteral("~"));
    }
}

// With no argument the section [LX4] of the tool settings file fills the window. A port stored
// there that this PC lacks leaves the list without a selection, whereas a port named by a settings
// file given on the command line is shown and marked.
void TestTlxform::noArgumentShowsLastUploadedSettings() {
    writeFile(iniPath(), "[FormPos]\r\nlxform=800;600\r\n[LX4]\r\nbd=9\r\nhk=63\r\nport=COM9\r\n");
    auto w = startWindow();
    QCOMPARE(w->pages()->bd()->currentIndex(), 9);
    QCOMPARE(w->pages()->hk()->currentText(), QStringLiteral("?"));
    // COM9 is not on this PC: no port selected.
    QCOMPARE(w->pages()->Comport_up()->currentIndex(), -1);
}

// The stored value reads width;height;top;left, with the top before the left, while QRect takes
// left, top, width, height. Parts are used from the front until one is no integer; those not
// reached keep the designed values.
void TestTlxform::formPosRestore_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QRect>("expected");
    // First start: the designed place (348, 157) runs 49 pixels past the 1280-pixel screen, so
    // the window moves left by that much.
    QTest::newRow("absent") << QByteArray() << QRect(299, 157, 981, 605);
    // Size alone keeps the designed corner: 348 + 800 = 1148 is inside the 1280 pixels, so nothing
    // has to move.
    QTest::newRow("size only") << QByteArray("800;600") << QRect(348, 157, 800, 600);
    // Width and height are raised to the minimum one by one, 600 to 750 and 400 to 550; the place
    // 10;10 is used as stored.
    QTest::newRow("below minimum") << QByteArray("600;400;10;10") << QRect(10, 10, 750, 550);
    QTest::newRow("garbage") << QByteArray("garbage") << QRect(348, 157, 981, 605);
    // 900 is taken, then x ends the reading: the height stays 605 and the two numbers behind it
    // are not used, so the window keeps its designed corner.
    QTest::newRow("stops at bad part") << QByteArray("900;x;1;1") << QRect(348, 157, 900, 605);
    // A leading blank makes the part no integer, so the reading ends after the width.
    QTest::newRow("blank is no integer") << QByteArray("800; 600") << QRect(348, 157, 800, 605);
    // The fifth number is ignored. Top 20 and left 30 appear in the rectangle as 30, 20.
    QTest::newRow("extra parts ignored")
        << QByteArray("780;560;20;30;99") << QRect(30, 20, 780, 560);
}

void TestTlxform::formPosRestore() {
    QFETCH(QByteArray, stored);
    QFETCH(QRect, expected);
    // An empty column means that no file is written at all, the state of a first start.
    if (!stored.isEmpty())
        writeFile(iniPath(), "[FormPos]\r\nlxform=" + stored + "\r\n");
    // The window is only constructed, not shown: the stored place has to be applied by the
    // constructor already.
    Tlxform w;
    QCOMPARE(w.geometry(), expected);
}

// The inner block matters: the place is written when the window is destroyed, so the file may be
// read only after the closing brace.
void TestTlxform::placeIsSavedWhenTheWindowGoes() {
    {
        writeFile(iniPath(), "[FormPos]\r\nlxform=800;600;-9000;-9000\r\n");
        Tlxform w;
        // Off every screen: brought back onto one.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(screen.intersects(w.geometry()));
        // Above the minimum of 750 x 550, so the size is stored as set. Left 40 and top 30 come
        // back as "30;40", since the top is stored first.
        w.setGeometry(40, 30, 760, 560);
    }
    QCOMPARE(toolIni().readString("FormPos", "lxform").value_or(""), std::string("760;560;30;40"));
}

// Nodes are numbered from top to bottom with the children counted, whether or not they are
// visible: the first node is 0, its nine children 1 to 9, the next two top nodes 10 and 11. With
// the first node collapsed the last one is the third visible row, yet it must still open page 11.
void TestTlxform::treeMapsAbsoluteIndexWithNodeCollapsed() {
    auto w = startWindow();
    NavigationTree* tree = w->tree();
    auto* pages = w->findChild<QStackedWidget*>(QStringLiteral("page1"));
    QCOMPARE(pages->currentIndex(), 0);
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(tree->topLevelItem(0)->childCount(), 9);

    tree->collapseItem(tree->topLevelItem(0));
    QTreeWidgetItem* info = tree->topLevelItem(2);
    const QRect rect = tree->visualItemRect(info);
    QVERIFY(rect.isValid());
    // Item views take mouse events on their viewport, and visualItemRect() gives viewport
    // coordinates, so the click goes there and not to the tree itself.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(pages->currentIndex(), 11);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet2"));

    tree->setCurrentItem(tree->topLevelItem(1));
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet15"));
    tree->expandItem(tree->topLevelItem(0));
    tree->setCurrentItem(tree->topLevelItem(0)->child(8));
    // The ninth child, child(8), is node 9, because the parent itself takes number 0.
    QCOMPARE(pages->currentIndex(), 9);
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet3"));
}

// Opening and saving each remember a folder of their own in section [Opt]. The test does one after
// the other and checks after each step that the other folder has not moved.
void TestTlxform::dialogsMoveOnlyTheirOwnFolder() {
    const QString openDir = m_dir.filePath(QStringLiteral("open dir"));
    const QString saveDir = m_dir.filePath(QStringLiteral("save dir"));
    QDir().mkpath(openDir);
    QDir().mkpath(saveDir);
    const QString source = openDir + QStringLiteral("/a.lx4");
    // The single byte E1 is the letter á in code page 1250. Reading the file as UTF-8 would not
    // give the name expected below.
    writeFile(source, "[LX4]\r\nbd=1\r\nnev=Forr\xe1s\r\n"); // cp1250

    auto w = startWindow();
    m_dialogs.openAnswer = source;
    QTest::mouseClick(w->pages()->megnyitbutton(), Qt::LeftButton);
    QCOMPARE(w->pages()->bd()->currentIndex(), 1);
    QCOMPARE(w->pages()->merlegnev()->text(), QStringLiteral("Forrás"));
    // The folder is stored with a slash at its end, and the dialogs get it back in the same form.
    QCOMPARE(toolIni().readString("Opt", "lastopendir").value_or(""),
             (openDir + QLatin1Char('/')).toStdString());
    QVERIFY(!toolIni().readString("Opt", "lastsavedir"));

    m_dialogs.saveAnswer = saveDir + QStringLiteral("/b.lx4");
    QTest::mouseClick(w->pages()->mentbutton(), Qt::LeftButton);
    QVERIFY(QFile::exists(m_dialogs.saveAnswer));
    QCOMPARE(toolIni().readString("Opt", "lastsavedir").value_or(""),
             (saveDir + QLatin1Char('/')).toStdString());
    QCOMPARE(toolIni().readString("Opt", "lastopendir").value_or(""),
             (openDir + QLatin1Char('/')).toStdString());
    // The settings section of the tool file changes only by uploads.
    QVERIFY(!toolIni().hasSection("LX4"));

    // Each dialog starts in its own folder; a cancelled dialog changes nothing.
    m_dialogs.openAnswer.clear();
    // With both answers empty the next two dialogs are cancelled. Nothing was edited since the
    // save, so the open button goes straight to its dialog without the question about changes.
    m_dialogs.saveAnswer.clear();
    QTest::mouseClick(w->pages()->megnyitbutton(), Qt::LeftButton);
    QTest::mouseClick(w->pages()->mentbutton(), Qt::LeftButton);
    QCOMPARE(m_dialogs.openFolders.last(), openDir + QLatin1Char('/'));
    QCOMPARE(m_dialogs.saveFolders.last(), saveDir + QLatin1Char('/'));
    QCOMPARE(w->pages()->bd()->currentIndex(), 1);
    QVERIFY(m_notices.notices.isEmpty());
}

// The folder in the path does not exist and is not created, so writing fails. The notice must
// carry a reason as well, whose wording is left to the system.
void TestTlxform::failedSaveSaysSo() {
    auto w = startWindow();
    m_dialogs.saveAnswer = m_dir.filePath(QStringLiteral("no such folder/x.lx4"));
    QTest::mouseClick(w->pages()->mentbutton(), Qt::LeftButton);
    QCOMPARE(m_notices.notices.size(), 1);
    QCOMPARE(m_notices.notices[0].text, QStringLiteral("A beállítások mentése nem sikerült !"));
    QVERIFY(!m_notices.notices[0].reason.isEmpty());
}

void TestTlxform::refreshSelectsHighestPort() {
    // Both names lead to the same pseudo terminal, which is enough here since the test sends
    // nothing.
    qputenv("LX40_PORTS", QStringLiteral("COM7=%1;COM3=%1").arg(m_slavePath).toLocal8Bit());
    auto w = startWindow();
    QComboBox* ports = w->pages()->Comport_up();
    QCOMPARE(w->pages()->portNames(), QStringList({"COM3", "COM7"}));
    // The lower port is chosen first, so that the refresh has something to change.
    ports->setCurrentIndex(0);
    // The label's signal is raised directly with the link's number and text; this avoids having to
    // find the link's place in the laid out text.
    emit w->pages()->MDLabel2()->linkClicked(1, QStringLiteral("frissítés"));
    QCOMPARE(ports->currentText(), QStringLiteral("COM7"));
    const QString memo = w->pages()->Memo1()->toPlainText();
    QVERIFY2(memo.startsWith(QStringLiteral("COM3 - ")), qPrintable(memo));
    QVERIFY(memo.contains(QStringLiteral("\nCOM7 - ")));
}

// The port list marks the port that carries the system console (the device tree's ttyS0, COM1)
// by its entry, whatever its name reads.
void TestTlxform::theConsolePortIsMarkedInBothLists() {
    const QByteArray root = qgetenv("LX40_SYSROOT");
    qputenv("LX40_SYSROOT", QByteArrayLiteral(LX40_FIXTURES_DIR "/tty/oldkernel"));
    auto w = startWindow();
    // Put back right after the start, when the ports have been read, and before the first check: a
    // failing check returns at once and would otherwise leave the other device tree to the tests
    // that follow.
    qputenv("LX40_SYSROOT", root);
    QComboBox* ports = w->pages()->Comport_up();
    // COM7 comes from the alias and the others from the device tree, merged into one list in order
    // of their numbers: 33 stands after 7, which sorting by text would not give.
    QCOMPARE(w->pages()->portNames(), QStringList({"COM1", "COM7", "COM33", "COM65"}));
    QCOMPARE(ports->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("[rendszerkonzol]"));
    for (int i = 1; i < ports->count(); ++i)
        QVERIFY2(!ports->itemData(i, Qt::ToolTipRole).isValid(), qPrintable(ports->itemText(i)));
    const QStringList memo = w->pages()->Memo1()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(memo.size(), 4);
    QVERIFY2(memo[0].startsWith(QStringLiteral("COM1 - ")) &&
                 memo[0].endsWith(QStringLiteral("(/dev/ttyS0) [rendszerkonzol]")),
             qPrintable(memo[0]));
    QVERIFY2(!memo[1].contains(QStringLiteral("rendszerkonzol")), qPrintable(memo[1]));
}

// The stored values are loaded at the first showing alone. The edit to 1 would be lost if showing
// the window again read the 9 from the file.
void TestTlxform::secondShowingDoesNotReload() {
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\n");
    auto w = startWindow();
    w->pages()->bd()->setCurrentIndex(1);
    w->hide();
    w->show();
    // Gives work that was queued by the second showing time to run, so a late reload would be
    // caught too.
    QTest::qWait(50);
    QCOMPARE(w->pages()->bd()->currentIndex(), 1);
}

void TestTlxform::defaultsAndCopyButtons() {
    auto w = startWindow();
    SettingsPages* p = w->pages();
    p->tm()->setCurrentIndex(-1);
    p->kr()->setCurrentIndex(20);
    // The copy takes over an empty selection as well: 20 becomes -1, not just one character
    // another.
    QTest::mouseClick(p->Button1(), Qt::LeftButton);
    QCOMPARE(p->kr()->currentIndex(), -1);
    p->tm()->setCurrentIndex(3);
    QTest::mouseClick(p->Button1(), Qt::LeftButton);
    QCOMPARE(p->kr()->currentIndex(), 3);

    p->leiras()->setPlainText(QStringLiteral("első\nmásodik"));
    p->bd()->setCurrentIndex(0);
    p->au()->setChecked(false);
    p->Comport_up()->setCurrentIndex(0);
    // The edits above make the set unsaved, so the defaults button asks first. With the recorder's
    // usual Cancel the fields would stay as they are.
    m_notices.answer = SaveChoice::Discard; // the edits above are dropped
    QTest::mouseClick(p->alapbutton(), Qt::LeftButton);
    QCOMPARE(m_notices.questions, 1);
    QCOMPARE(p->bd()->currentIndex(), 5);
    QCOMPARE(p->tm()->currentIndex(), 13);
    QCOMPARE(p->hk()->currentIndex(), 114);
    QVERIFY(p->au()->isChecked());
    QCOMPARE(p->leiras()->toPlainText(), QString());
    QCOMPARE(p->verziogroup()->itemIndex(), 1);
    // The port is not among the values the defaults replace; it belongs to the PC and not to the
    // display.
    QCOMPARE(p->selectedPort(), QStringLiteral("COM7"));
}

// Filtering happens while typing: the comma is dropped, letters become capitals, and the text ends
// at six characters. "AB" and then "cdefg" gives ABCDEF, with the g refused.
void TestTlxform::errorTextFilter() {
    auto w = startWindow();
    QLineEdit* ht = w->pages()->ht();
    ht->clear();
    QTest::keyClicks(ht, QStringLiteral("a,b"));
    QCOMPARE(ht->text(), QStringLiteral("AB"));
    QTest::keyClicks(ht, QStringLiteral("cdefg"));
    QCOMPARE(ht->text(), QStringLiteral("ABCDEF"));
}

void TestTlxform::everyControlCarriesItsName_data() {
    QTest::addColumn<QString>("name");
    for (const char* name : {"lxform",
                             "bd",
                             "pr",
                             "tm",
                             "kr",
                             "le",
                             "lh",
                             "nm",
                             "bt",
                             "fe",
                             "tp",
                             "au",
                             "hk",
                             "ht",
                             "ora",
                             "verziogroup",
                             "merlegnev",
                             "leiras",
                             "Comport_up",
                             "FeltoltesButton",
                             "KijelzotesztButton",
                             "alapbutton",
                             "Button1",
                             "megnyitbutton",
                             "mentbutton",
                             "tree1",
                             "page1",
                             "Memo1",
                             "MDLabel1",
                             "MDLabel2",
                             "MDLabel3",
                             "MDLabel4",
                             "Panel1",
                             "Panel2",
                             "Panel3",
                             "ScrollBox1",
                             "Image2",
                             "Label24",
                             "MinimizeButton",
                             "MaximizeButton",
                             "CloseButton",
                             "PopupMenu1",
                             "valami1"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestTlxform::everyControlCarriesItsName() {
    QFETCH(QString, name);
    Tlxform w;
    for (int page = 0; page < SettingsPages::pgCount; ++page) // every page made
        w.pages()->showPage(page);
    // The first name in the table is the window's own, which findChild() does not find because it
    // searches among children, so it is compared separately.
    QVERIFY(w.objectName() == name || w.findChild<QObject*>(name));
}

void TestTlxform::instructionLabelFollowsPanelWidth() {
    auto w = startWindow();
    w->tree()->setCurrentItem(w->tree()->nodeAt(10));
    QWidget* panel = w->pages()->Panel3();
    TMDLabel* label = w->pages()->MDLabel3();
    // The label gets its width from the layout, which may run after the page is shown, so the
    // equality is waited for.
    QTRY_COMPARE(label->width(), panel->width());
    const int narrowHeight = label->height();
    w->resize(w->width() + 300, w->height());
    QTRY_COMPARE(label->width(), panel->width());
    // In a wider panel the same text needs the same number of lines or fewer, so the height may
    // stay or shrink but not grow. It must not fall to zero either.
    QVERIFY(label->height() <= narrowHeight);
    QVERIFY(label->height() > 0);
}

void TestTlxform::titleBarMaximisesAndRestores() {
    auto w = startWindow();
    QWidget* bar = w->findChild<QWidget*>(QStringLiteral("Panel2"));
    const QPoint bare(bar->width() / 2, bar->height() / 2);
    // Makes sure that nothing lies over the middle of the bar, so the double-click below lands on
    // bare title bar.
    QVERIFY(!bar->childAt(bare));
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bare);
    QTRY_VERIFY(w->isMaximized());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, bare);
    QTRY_VERIFY(!w->isMaximized());
    // On the title text a double-click does nothing.
    QWidget* title = w->findChild<QWidget*>(QStringLiteral("Label24"));
    // The event is sent to the bar itself, at the point where the title text lies, so the bar has
    // to tell from the position that it is not bare there.
    QTest::mouseDClick(bar, Qt::LeftButton, {}, title->geometry().center());
    // That nothing happens cannot be polled for, so the test waits a moment before it looks.
    QTest::qWait(20);
    QVERIFY(!w->isMaximized());
    QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("MaximizeButton")), Qt::LeftButton);
    QTRY_VERIFY(w->isMaximized());
}

// The size is limited even before the window is shown, to the same 750 x 550 that the stored place
// is raised to.
void TestTlxform::shrinkingStopsAtMinimum() {
    Tlxform w;
    w.resize(300, 200);
    QCOMPARE(w.size(), QSize(750, 550));
}

void TestTlxform::descriptionStopsAtItsLimit() {
    Tlxform w;
    QPlainTextEdit* leiras = w.pages()->leiras();
    // 250 letters and a line break stored as CR LF: 252; one more line break makes 254.
    leiras->setPlainText(QString(125, QLatin1Char('a')) + QLatin1Char('\n') +
                         QString(125, QLatin1Char('b')));
    // After setPlainText() the cursor stands at the beginning, so it is moved to the end before
    // typing.
    QTest::keyClick(leiras, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(leiras, Qt::Key_Return);
    QCOMPARE(w.pages()->settings().leiras.size(), std::size_t(254));
    // The limit is reached at 254, so both letters are refused and the text stays as it was, not
    // cut somewhere else.
    QTest::keyClicks(leiras, QStringLiteral("xy"));
    QCOMPARE(w.pages()->settings().leiras.size(), std::size_t(254));
    QVERIFY(!leiras->toPlainText().contains(QLatin1Char('x')));
    // One Backspace removes the whole line break, which is stored as two characters: 254 becomes
    // 252.
    QTest::keyClick(leiras, Qt::Key_Backspace);
    QCOMPARE(w.pages()->settings().leiras.size(), std::size_t(252));
}

void TestTlxform::tabLeavesTheDescription() {
    auto w = startWindow();
    SettingsPages* pages = w->pages();
    QPlainTextEdit* leiras = pages->leiras();
    w->activateWindow();
    leiras->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), leiras);
    // Text to compare with later: if Tab or Shift+Tab were typed into the memo instead of moving
    // the focus, it would no longer read "ab".
    QTest::keyClicks(leiras, QStringLiteral("ab"));

    // Tab goes on through the defaults button and the tool bar, as in every other field ...
    const QList<QWidget*> forward = {pages->alapbutton(), pages->megnyitbutton(),
                                     pages->mentbutton()};
    for (QWidget* next : forward) {
        // The key goes to whatever has the focus now, so each step starts where the one before
        // ended and the order of the whole chain is checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
    // ... and Shift+Tab leaves the description backwards.
    leiras->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), leiras);
    // Qt reports Shift+Tab as its own key, Key_Backtab, together with the Shift modifier.
    QTest::keyClick(leiras, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), pages->merlegnev());
    QCOMPARE(leiras->toPlainText(), QStringLiteral("ab"));

    // What is saved holds no TAB either.
    m_dialogs.saveAnswer = m_dir.filePath(QStringLiteral("tabbed.lx4"));
    QTest::mouseClick(pages->mentbutton(), Qt::LeftButton);
    const QByteArray saved = readFile(m_dialogs.saveAnswer);
    QVERIFY(saved.contains("=ab\r\n"));
    QVERIFY(!saved.contains('\t'));
}

// The program's folder is preferred when it takes new files and is not below an installed programs
// folder; then the documents folder if it exists; then the home folder. The last row shows that
// being writable does not help an installed copy.
void TestTlxform::firstDialogFolder_data() {
    QTest::addColumn<bool>("programWritable");
    QTest::addColumn<bool>("installedPrograms"); // the program's folder is under Program Files
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("expected"); // "program", "documents" or "home"
    QTest::newRow("writable program folder") << true << false << true << "program";
    QTest::newRow("installed copy") << false << false << true << "documents";
    QTest::newRow("installed, no documents folder") << false << false << false << "home";
    QTest::newRow("under Program Files, writable") << true << true << true << "documents";
}

void TestTlxform::firstDialogFolder() {
    QFETCH(bool, programWritable);
    QFETCH(bool, installedPrograms);
    QFETCH(bool, documentsExist);
    QFETCH(QString, expected);
    const QString program = m_dir.filePath(QStringLiteral("bin"));
    const QString documents = m_dir.filePath(QStringLiteral("Dokumentumok"));
    const QString home = m_dir.filePath(QStringLiteral("home"));
    QDir().mkpath(program);
    // An earlier row may have made this folder, so it is removed and made again only where the row
    // wants it.
    QDir(documents).removeRecursively();
    if (documentsExist)
        QDir().mkpath(documents);
    QStringList asked;
    // Stands in for the test on the real folder and notes which folders were asked about, so a row
    // can decide the answer without touching permissions.
    const auto writable = [&](const QString& folder) {
        asked << folder;
        return programWritable;
    };
    const QStringList installed = installedPrograms ? QStringList{program} : QStringList{};
    // The qualified name is needed: inside this class the plain name means the test function,
    // which hides the free one.
    const QString first = lx40::firstDialogFolder(program, writable, documents, home, installed);
    // Below an installed programs folder the answer could not change the result, so the question
    // must not be asked at all. In the other rows it is asked once, about the program's folder.
    QCOMPARE(asked, installedPrograms ? QStringList{} : QStringList{program});
    const QString folder = expected == QLatin1String("program")     ? program
                           : expected == QLatin1String("documents") ? documents
                                                                    : home;
    QCOMPARE(first, folder + QLatin1Char('/'));
}

void TestTlxform::dialogsStartInTheFirstFolder() {
    // A folder this user may not write (root may write every folder: nothing to see then).
    const QString locked = m_dir.filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(locked));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool root = ::geteuid() == 0;
    // The expected answer depends on who runs the test: false for an ordinary user, true for root,
    // whom folder permissions do not stop.
    QCOMPARE(lx40::folderTakesNewFiles(locked), root);
    QVERIFY(lx40::folderTakesNewFiles(m_dir.path()));
    QVERIFY(!lx40::folderTakesNewFiles(m_dir.filePath(QStringLiteral("no such folder"))));
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner);

    // With no folder in the tool settings file, both dialogs start in the first folder.
    auto w = startWindow();
    QTest::mouseClick(w->pages()->megnyitbutton(), Qt::LeftButton);
    QTest::mouseClick(w->pages()->mentbutton(), Qt::LeftButton);
    // The short form, given the program's folder alone, finds the other places itself. The
    // expected folder is therefore whatever holds on the PC running the test.
    const QString first = lx40::firstDialogFolder(QCoreApplication::applicationDirPath());
    QCOMPARE(m_dialogs.openFolders, QStringList{first});
    QCOMPARE(m_dialogs.saveFolders, QStringList{first});
}

void TestTlxform::infoLinksOpenDetailsAndAssociate() {
    QTemporaryDir xdg;
    // Sends the files of the association into a temporary folder, so the test leaves the desktop
    // settings of the user who runs it untouched.
    qputenv("XDG_DATA_HOME", xdg.filePath(QStringLiteral("data")).toLocal8Bit());
    auto w = startWindow();
    emit w->pages()->MDLabel4()->linkClicked(1, QStringLiteral("eszközkezelő indítása"));
    auto* details = w->findChild<QDialog*>(QStringLiteral("PortDetailsView"));
    QVERIFY(details);
    QTRY_VERIFY(details->isVisible());
    details->close();

    emit w->pages()->MDLabel4()->linkClicked(2, QStringLiteral("file társítása"));
    QFile entry(xdg.filePath(QStringLiteral("data/applications/lx40led.desktop")));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The program's path stands in quotes, so a blank in it does not split it, and %f is where the
    // desktop puts the file that was opened.
    QVERIFY2(text.contains(QLatin1Char('"') + QCoreApplication::applicationFilePath() +
                           QStringLiteral("\" %f")),
             qPrintable(text));
    QVERIFY(QFile::exists(xdg.filePath(QStringLiteral("data/mime/packages/lx40led.xml"))));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("config/mimeapps.list"))));
    qunsetenv("XDG_DATA_HOME");
}

namespace {

// Stands in for the desktop's browser: what the window asks to open arrives here.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    // QDesktopServices calls this by its name, given as the string "open", so it has to remain a
    // slot taking a QUrl; a new name would not be noticed by the compiler.
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

} // namespace

// The language is installed before the window is made, so the window starts in it. Language and
// handler are both put back before the return, the handler because it points to a local object,
// and the caller gets a copy of the addresses.
void TestTlxform::askForTheGuide(bool english, QList<QUrl>& opened) {
    UrlRecorder browser;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    installLanguage(english ? UiLanguage::English : UiLanguage::Hungarian);
    auto w = startWindow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    auto* focus = w->pages()->tm();
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_F1);
    // The support link leads to the guide when no support address is set. With an address it would
    // leave for that instead, so the link is not raised then and F1 is the one request.
    if (supportAddress().isEmpty())
        emit w->pages()->MDLabel1()->linkClicked(1, QString());
    installLanguage(UiLanguage::Hungarian);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    opened = browser.urls;
}

void TestTlxform::f1AndSupportLinkOpenTheGuideInTheWindowsLanguage_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("page");
    QTest::newRow("hu") << false << QStringLiteral("/guide/hu/index.html");
    QTest::newRow("en") << true << QStringLiteral("/guide/en/index.html");
}

void TestTlxform::f1AndSupportLinkOpenTheGuideInTheWindowsLanguage() {
    QFETCH(bool, english);
    QFETCH(QString, page);
    QList<QUrl> opened;
    askForTheGuide(english, opened);
    // A failed check in the helper returns from the helper alone, so the test has to ask for
    // itself whether to go on.
    if (QTest::currentTestFailed())
        return;

    // Two requests when the support link leads to the guide as well, otherwise one.
    QCOMPARE(opened.size(), supportAddress().isEmpty() ? 2 : 1);
    for (const QUrl& url : opened) {
        QVERIFY2(url.isLocalFile() && url.path().endsWith(page), qPrintable(url.toString()));
        QFile guide(url.toLocalFile());
        QVERIFY(guide.open(QIODevice::ReadOnly));
        // The path proves which page was asked for; the language mark in the page proves that its
        // content is in that language.
        QVERIFY(guide.readAll().contains(
            QStringLiteral("<html lang=\"%1\">").arg(english ? "en" : "hu").toUtf8()));
    }
    QVERIFY(m_notices.notices.isEmpty());
}

void TestTlxform::missingGuideIsReportedWithThePlacesLookedIn_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("hu") << false << QStringLiteral("A felhasználói kézikönyv nem található.");
    QTest::newRow("en") << true << QStringLiteral("The user guide was not found.");
}

void TestTlxform::missingGuideIsReportedWithThePlacesLookedIn() {
    QFETCH(bool, english);
    QFETCH(QString, sentence);
    // The program seems to lie in an empty folder: no guide beside it, installed or built.
    QTemporaryDir empty;
    QVERIFY(QDir(empty.path()).mkpath(QStringLiteral("prefix/bin")));
    const QString programDir = empty.filePath(QStringLiteral("prefix/bin"));
    // The setter returns the folder used before. It is put back right after the helper, ahead of
    // the checks, so a failing one cannot leave later tests without a guide.
    const QString previousDir = setUserGuideProgramDir(programDir);
    QList<QUrl> opened;
    askForTheGuide(english, opened);
    setUserGuideProgramDir(previousDir);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(opened.isEmpty());
    QCOMPARE(m_notices.notices.size(), supportAddress().isEmpty() ? 2 : 1);
    const QString lang = english ? QStringLiteral("en") : QStringLiteral("hu");
    for (const RecordedNotice& notice : m_notices.notices) {
        QVERIFY2(notice.text.startsWith(sentence), qPrintable(notice.text));
        // For a program in prefix/bin the places are ../share/lx40/guide, ../../guide and guide
        // beside the program, each with the language's own folder below. The notice has to name
        // all three.
        for (const QString& place :
             {empty.filePath(QStringLiteral("prefix/share/lx40/guide/%1/index.html").arg(lang)),
              empty.filePath(QStringLiteral("guide/%1/index.html").arg(lang)),
              empty.filePath(QStringLiteral("prefix/bin/guide/%1/index.html").arg(lang))})
            QVERIFY2(notice.text.contains(QDir::toNativeSeparators(place)),
                     qPrintable(notice.text));
    }
}

void TestTlxform::marginShowsResizeCursors_data() {
    QTest::addColumn<QPoint>("point"); // in a 981 x 605 window
    QTest::addColumn<int>("cursor");
    // Only 2 pixels from the left but 6 from the top, and still a corner: the corner reaches
    // further along the edge than the points used for the plain edges lie from theirs.
    QTest::newRow("top left corner") << QPoint(2, 6) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top right corner") << QPoint(978, 1) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom left corner") << QPoint(1, 600) << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom right corner") << QPoint(977, 603) << int(Qt::SizeFDiagCursor);
    QTest::newRow("top edge") << QPoint(400, 2) << int(Qt::SizeVerCursor);
    QTest::newRow("left edge") << QPoint(3, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("right edge") << QPoint(979, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("bottom edge") << QPoint(400, 602) << int(Qt::SizeVerCursor);
}

void TestTlxform::marginShowsResizeCursors() {
    QFETCH(QPoint, point);
    QFETCH(int, cursor);
    auto w = startWindow();
    QCOMPARE(w->size(), QSize(981, 605));
    // A child at this point would have a cursor of its own, so the point must belong to the window
    // itself.
    QCOMPARE(w->childAt(point), nullptr); // the bare margin
    QTest::mouseMove(w.get(), point);
    QTRY_COMPARE(int(w->cursor().shape()), cursor);
}

void TestTlxform::fileWithoutSettingsIsRefused_data() {
    QTest::addColumn<bool>("commandLine");
    QTest::addColumn<QString>("kind"); // "file", "folder" or "missing"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says"); // why, after the file's path
    // The length is given because the data holds zero bytes, at the first of which a plain string
    // would end: 4 + 6 + 1 + 3 + 1 = 15. The literal is split after \x7f since the E that follows
    // is a hexadecimal digit and would be read as part of the escape.
    const QByteArray binary("\x7f" "ELF\2\1\1\0\0\0\n[LX\0", 15);
    // A well-formed file of sections that lacks just the one needed; it must be refused like the
    // others, not read as a set of defaults.
    const QByteArray otherSections("[FormPos]\r\nlxform=800;600\r\n");
    QTest::newRow("open: no section [LX4]") << false << "file" << otherSections
                                            << "nincs benne [LX4] szakasz";
    QTest::newRow("open: empty file") << false << "file" << QByteArray() << "nincs benne [LX4]";
    QTest::newRow("open: binary") << false << "file" << binary << "nem szövegfájl";
    QTest::newRow("open: a folder") << false << "folder" << QByteArray() << "nem közönséges fájl";
    QTest::newRow("command line: missing") << true << "missing" << QByteArray()
                                           << "nincs ilyen fájl";
    QTest::newRow("command line: no section [LX4]") << true << "file" << otherSections
                                                    << "nincs benne [LX4] szakasz";
    QTest::newRow("command line: binary") << true << "file" << binary << "nem szövegfájl";
}

void TestTlxform::fileWithoutSettingsIsRefused() {
    QFETCH(bool, commandLine);
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    const QString path = m_dir.filePath(QStringLiteral("refused.lx4"));
    // The rows share one path, which an earlier row may have left as a folder or as a file, so
    // both are cleared.
    QDir(path).removeRecursively();
    QFile::remove(path);
    if (kind == QLatin1String("file"))
        writeFile(path, content);
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    // Recognisable values for the rows that open a file from the window: if they are still shown
    // afterwards, the refusal changed nothing.
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\nht=KEPT\r\nport=COM7\r\n");

    auto w = startWindow(commandLine ? QStringList{path} : QStringList{});
    const DisplaySettings before = commandLine ? DisplaySettings{} : w->pages()->settings();
    if (!commandLine) {
        m_dialogs.openAnswer = path;
        QTest::mouseClick(w->pages()->megnyitbutton(), Qt::LeftButton);
    }
    QCOMPARE(m_notices.notices.size(), 1);
    QCOMPARE(m_notices.notices[0].text, QStringLiteral("A file nem olvasható be !"));
    const QString reason = m_notices.notices[0].reason;
    // The reason begins with the file's path and holds the cause; its closing sentence tells the
    // user that the fields are unchanged, which the checks after it prove.
    QVERIFY2(reason.startsWith(path) && reason.contains(says), qPrintable(reason));
    QVERIFY2(reason.endsWith(QStringLiteral("A mezők nem változtak.")), qPrintable(reason));
    // Nothing of the file and no defaults took the fields' place.
    if (commandLine) {
        // A refused file on the command line does not bring in the stored settings either, so the
        // 9 from the tool settings file must not appear.
        QCOMPARE(w->pages()->bd()->currentIndex(), 5); // as created
        QCOMPARE(w->pages()->tm()->currentIndex(), -1);
    } else {
        QCOMPARE(w->pages()->settings(), before);
        QCOMPARE(w->pages()->ht()->text(), QStringLiteral("KEPT"));
    }
    // A refused file does not become the open file, so the title names none.
    QCOMPARE(w->windowTitle(), QStringLiteral("LX40Set"));
    QVERIFY(!w->hasUnsavedChanges());
}

void TestTlxform::unsavedChangesAreAskedAbout_data() {
    QTest::addColumn<QString>("action");   // "close", "open" or "defaults"
    QTest::addColumn<int>("answer");       // SaveChoice
    QTest::addColumn<bool>("savePicked");  // the save dialog gives a file (else cancelled)
    QTest::addColumn<bool>("goesOn");      // the action went ahead
    // The answers travel through the table as plain int and are turned back into SaveChoice in the
    // test.
    const int save = int(SaveChoice::Save), discard = int(SaveChoice::Discard),
              cancel = int(SaveChoice::Cancel);
    // Three actions with four answers each give twelve rows. Choosing to save and then cancelling
    // the save dialog counts as a refusal: the action does not go on.
    for (const char* action : {"close", "open", "defaults"}) {
        QTest::addRow("%s: Mentés", action) << action << save << true << true;
        QTest::addRow("%s: Mentés, save dialog cancelled", action) << action << save << false
                                                                  << false;
        QTest::addRow("%s: Elvetés", action) << action << discard << false << true;
        QTest::addRow("%s: Mégse", action) << action << cancel << false << false;
    }
}

void TestTlxform::unsavedChangesAreAskedAbout() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    QFETCH(bool, savePicked);
    QFETCH(bool, goesOn);
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\nport=COM7\r\n");
    auto w = startWindow();
    QVERIFY(!w->hasUnsavedChanges());
    SettingsPages* p = w->pages();
    // An edit the way the analyser fills in its proposal: through the window's conversion.
    DisplaySettings proposal = p->settings();
    proposal.bd = 2;
    proposal.tm = 10;
    p->setSettings(proposal);
    QVERIFY(w->hasUnsavedChanges());
    m_notices.answer = SaveChoice(answer);
    const QString saved = m_dir.filePath(QStringLiteral("asked.lx4"));
    QFile::remove(saved);
    // An empty answer is a cancelled dialog, which is how the rows without a picked file are
    // played.
    m_dialogs.saveAnswer = savePicked ? saved : QString();
    m_dialogs.openAnswer.clear(); // the open dialog, when reached, is cancelled

    if (action == QLatin1String("close"))
        QTest::mouseClick(w->findChild<QWidget*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    else if (action == QLatin1String("open"))
        QTest::mouseClick(p->megnyitbutton(), Qt::LeftButton);
    else
        QTest::mouseClick(p->alapbutton(), Qt::LeftButton);
    QCOMPARE(m_notices.questions, 1);
    // The save dialog opens for the answer Save alone, and then once, whether or not a file is
    // picked in it.
    QCOMPARE(m_dialogs.saveFolders.size(), answer == int(SaveChoice::Save) ? 1 : 0);
    QCOMPARE(QFile::exists(saved), answer == int(SaveChoice::Save) && savePicked);
    if (QFile::exists(saved)) {
        // Line ends on both sides tie the match to a whole line, so neither bd=20 nor a key that
        // merely ends in these letters would pass.
        QVERIFY(readFile(saved).contains("\r\nbd=2\r\n"));
        QVERIFY(readFile(saved).contains("\r\ntm=10\r\n"));
    }
    if (action == QLatin1String("close")) {
        QCOMPARE(w->isVisible(), !goesOn);
    } else if (action == QLatin1String("open")) {
        QCOMPARE(m_dialogs.openFolders.size(), goesOn ? 1 : 0);
        // Even when the action goes on, the open dialog is cancelled here, so no file is read and
        // the edited value stays.
        QCOMPARE(p->bd()->currentIndex(), 2);
    } else {
        // 5 is the default and 2 the edited value, so the field itself shows whether the defaults
        // were applied.
        QCOMPARE(p->bd()->currentIndex(), goesOn ? 5 : 2);
    }
}

void TestTlxform::keptSetsAskNothing() {
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\nport=COM7\r\n");
    auto w = startWindow();
    SettingsPages* p = w->pages();
    // Uploaded: the set on the display is the set shown.
    p->bd()->setCurrentIndex(3);
    QTest::keyClick(w.get(), Qt::Key_F9);
    // Reading also empties the line of the uploaded packet.
    QVERIFY(!readPty(0).isEmpty());
    QVERIFY(!w->hasUnsavedChanges());
    // Saved, then loaded again.
    p->bd()->setCurrentIndex(4);
    m_dialogs.saveAnswer = m_dir.filePath(QStringLiteral("kept.lx4"));
    QTest::mouseClick(p->mentbutton(), Qt::LeftButton);
    QVERIFY(!w->hasUnsavedChanges());
    m_dialogs.openAnswer = m_dialogs.saveAnswer;
    QTest::mouseClick(p->megnyitbutton(), Qt::LeftButton);
    QVERIFY(!w->hasUnsavedChanges());
    // A change undone by hand is no change.
    p->bd()->setCurrentIndex(1);
    // Back to 4, the value last saved and loaded. The comparison is with that kept set and not
    // with a mark set by any edit, so going to 1 and back leaves nothing to ask about.
    p->bd()->setCurrentIndex(4);
    // close() gives false when the window refuses to close. The recorder would answer Cancel, so a
    // question here would fail both this check and the count below.
    QVERIFY(w->close());
    QCOMPARE(m_notices.questions, 0);
    QVERIFY(m_notices.notices.isEmpty());
}

void TestTlxform::sendsAreConfirmedInTheStatusLine_data() {
    QTest::addColumn<QString>("action"); // "upload", "test" or "upload to a missing device"
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("line"); // after "HH:MM:SS - "; %1: "<>" and the packet's bytes
    QTest::addColumn<int>("boxes");    // the written notices beside it
    QTest::newRow("upload") << "upload" << false
                            << "Beállítások elküldve: COM7, 9600 baud, %1 bájt" << 0;
    QTest::newRow("upload, en") << "upload" << true << "Settings sent: COM7, 9600 baud, %1 bytes"
                                << 0;
    QTest::newRow("display test") << "test" << false
                                  << "Kijelzőteszt elküldve: COM7, 9600 baud, 7 bájt" << 0;
    QTest::newRow("port does not open")
        << "upload to a missing device" << false
        << "A beállítások küldése sikertelen: COM7 nem nyitható meg" << 1;
    QTest::newRow("comma refused") << "comma" << false
                                   << "A beállítások küldése sikertelen: a beállítások nem "
                                      "küldhetők el így"
                                   << 1;
}

void TestTlxform::sendsAreConfirmedInTheStatusLine() {
    QFETCH(QString, action);
    QFETCH(bool, english);
    QFETCH(QString, line);
    QFETCH(int, boxes);
    if (action == QLatin1String("upload to a missing device"))
        qputenv("LX40_PORTS", QByteArray("COM7=") + m_dir.filePath("missing-tty").toLocal8Bit());
    installLanguage(english ? UiLanguage::English : UiLanguage::Hungarian);
    auto w = startWindow();
    selectPort(*w, "COM7");
    QVERIFY(w->statusLine().isEmpty());
    QVERIFY(!w->findChild<QLabel*>(QStringLiteral("StatusLine"))->isVisible());
    if (action == QLatin1String("comma"))
        w->pages()->tm()->setCurrentIndex(44);
    // Built before the send from the same fields, for its size alone. In the comma row no packet
    // can be made, but that row's line has no %1 to fill in.
    const QByteArray packet = QByteArray::fromStdString(
        buildSettingsPacket(w->pages()->settings()).packet);
    if (action == QLatin1String("test"))
        QTest::mouseClick(w->pages()->KijelzotesztButton(), Qt::LeftButton);
    else
        QTest::keyClick(w.get(), Qt::Key_F9);
    // Back to Hungarian before the checks, so a failing row does not leave English behind. The
    // status line is read afterwards and must still show the text written at the time of the send.
    installLanguage(UiLanguage::Hungarian);
    readPty(0);

    const QString status = w->statusLine();
    // The time cannot be foreseen, so its form is matched and the rest literally. The number is
    // put in before escaping, and 2 is added for the empty packet sent ahead of the settings
    // packet.
    const QRegularExpression form(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - ") +
                                  QRegularExpression::escape(
                                      QString(line).replace(QStringLiteral("%1"),
                                                            QString::number(packet.size() + 2))) +
                                  QLatin1Char('$'));
    QVERIFY2(form.match(status).hasMatch(), qPrintable(status));
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("StatusLine"))->isVisible());
    // Failures keep their written box as well.
    QCOMPARE(m_notices.notices.size(), boxes);
}

void TestTlxform::titleNamesTheOpenFile() {
    auto w = startWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("LX40Set"));
    QCOMPARE(w->titleBarText(), QStringLiteral("LX40LED beállítások"));
    const QString opened = m_dir.filePath(QStringLiteral("kapu 1.lx4"));
    writeFile(opened, "[LX4]\r\nbd=1\r\n");
    m_dialogs.openAnswer = opened;
    QTest::mouseClick(w->pages()->megnyitbutton(), Qt::LeftButton);
    // The window's title puts the file first and the title bar puts it last; both use the file's
    // name without its folder.
    QCOMPARE(w->windowTitle(), QStringLiteral("kapu 1.lx4 - LX40Set"));
    QCOMPARE(w->titleBarText(), QStringLiteral("LX40LED beállítások - kapu 1.lx4"));
    m_dialogs.saveAnswer = m_dir.filePath(QStringLiteral("kapu 2.lx4"));
    QTest::mouseClick(w->pages()->mentbutton(), Qt::LeftButton);
    // Saving under another name makes that file the open one.
    QCOMPARE(w->windowTitle(), QStringLiteral("kapu 2.lx4 - LX40Set"));
    // A file named on the command line is the open file from the start.
    auto second = startWindow({opened});
    QCOMPARE(second->windowTitle(), QStringLiteral("kapu 1.lx4 - LX40Set"));
}

// The port from the file is shown with a remark and kept, though it is not among the ports of this
// PC. Sending to it is refused with a reason, and it survives saving; a port of this PC can still
// be chosen and used.
void TestTlxform::portOfAnotherPcIsShownAndRefused() {
    const QString file = m_dir.filePath(QStringLiteral("other pc.lx4"));
    writeFile(file, "[LX4]\r\nbd=2\r\nht=KG\r\nport=COM5\r\n");
    auto w = startWindow({file});
    SettingsPages* p = w->pages();
    QCOMPARE(p->Comport_up()->currentText(), QStringLiteral("COM5 (nincs ebben a gépben)"));
    // The name comes back without the remark that the list shows behind it, so it can be stored as
    // it is.
    QCOMPARE(p->selectedPort(), QStringLiteral("COM5"));
    QCOMPARE(p->portNames(), QStringList{QStringLiteral("COM7")});
    QCOMPARE(p->bd()->currentIndex(), 2); // nothing else changes
    QCOMPARE(p->ht()->text(), QStringLiteral("KG"));
    QVERIFY(m_notices.notices.isEmpty());
    QVERIFY(!w->hasUnsavedChanges());

    for (QPushButton* button : {p->FeltoltesButton(), p->KijelzotesztButton()}) {
        // Cleared for each button, so that the count of one below belongs to this click.
        m_notices.notices.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_notices.notices.size(), 1);
        QCOMPARE(m_notices.notices[0].text, QStringLiteral("A soros port nem nyitaható meg !"));
        QVERIFY2(m_notices.notices[0].reason.startsWith(QStringLiteral("COM5 nincs ebben a gépben")),
                 qPrintable(m_notices.notices[0].reason));
        QVERIFY2(w->statusLine().endsWith(QStringLiteral("COM5 nincs ebben a gépben")),
                 qPrintable(w->statusLine()));
    }
    QCOMPARE(readPty(0), QByteArray());
    // Saved, the file keeps its port; the PC's own port is still there to choose.
    m_dialogs.saveAnswer = m_dir.filePath(QStringLiteral("kept port.lx4"));
    QTest::mouseClick(p->mentbutton(), Qt::LeftButton);
    QVERIFY(readFile(m_dialogs.saveAnswer).contains("\r\nport=COM5\r\n"));
    selectPort(*w, "COM7");
    QTest::keyClick(w.get(), Qt::Key_F9);
    // Two bytes are enough to show that sending works again; the rest of the packet is dropped by
    // the next init().
    QVERIFY(readPty(2).startsWith("<>"));
}

// A page's widgets are made when it is first shown; the settings of pages never shown are
// saved all the same, showing a page changes nothing, and the window asks for no other room.
void TestTlxform::hiddenPagesAreMadeWhenFirstShown() {
    writeFile(iniPath(), "[LX4]\r\nbd=9\r\nht=KEPT\r\nport=COM7\r\n");
    auto w = startWindow();
    SettingsPages* p = w->pages();
    const QSize least = w->minimumSizeHint();
    // The check starts at the page after the first, since the first one is shown at start and so
    // already made.
    for (int page = SettingsPages::pgLine; page < SettingsPages::pgCount; ++page)
        QVERIFY2(!p->pageMade(SettingsPages::Page(page)), qPrintable(QString::number(page)));

    const QString path = m_dir.filePath(QStringLiteral("hidden-pages.lx4"));
    m_dialogs.saveAnswer = path;
    QTest::mouseClick(p->mentbutton(), Qt::LeftButton);
    const QByteArray saved = readFile(path);
    QVERIFY2(saved.contains("bd=9\r\n") && saved.contains("ht=KEPT\r\n") &&
                 saved.contains("port=COM7\r\n"),
             saved.constData());
    // Saving must take the values of unshown pages from where they are kept, not make the pages in
    // order to read them.
    QVERIFY(!p->pageMade(SettingsPages::pgLine));

    // From the last page to the first, so every step changes the page, including the one to the
    // page that was open at the start.
    for (int page = SettingsPages::pgCount - 1; page >= 0; --page) {
        w->tree()->setCurrentItem(w->tree()->nodeAt(page));
        QVERIFY(p->pageMade(SettingsPages::Page(page)));
        QVERIFY(p->widget(page)->isVisible());
    }
    QCOMPARE(p->bd()->currentIndex(), 9);
    QCOMPARE(p->ht()->text(), QStringLiteral("KEPT"));
    QCOMPARE(p->Comport_up()->currentText(), QStringLiteral("COM7"));
    QVERIFY(!w->hasUnsavedChanges());
    // Making all the pages must not raise the smallest size the window asks for, or it would grow
    // while the user walks through the tree.
    QCOMPARE(w->minimumSizeHint(), least);
}

// What settings() gives for a set shown is the same whether the pages were made before it was
// set, after, or never: indexes outside their lists, texts past their limits and a port this
// PC does not list read back as the controls show them.
void TestTlxform::settingsAreTheSameWhetherPagesWereShown() {
    DisplaySettings inLists;
    inLists.bd = 7;
    inLists.pr = 3;
    inLists.tm = 10;
    inLists.kr = 36;
    inLists.le = 2;
    inLists.lh = 3;
    inLists.nm = true;
    inLists.bt = 2;
    inLists.fe = 3;
    inLists.tp = 4;
    inLists.au = false;
    inLists.hk = 63;
    inLists.ht = "HIBA";
    inLists.ora = 2;
    inLists.verziogroup = 0;
    inLists.merlegnev = "Próba";
    inLists.leiras = "első\r\nmásodik";
    inLists.Comport_up = "com7";
    DisplaySettings outside = inLists;
    // Values past the end, below zero and exactly one past the last entry (127 where the character
    // lists end at 126), so both ends of the ranges are covered.
    outside.bd = 99;
    outside.pr = -7;
    outside.tm = 127;
    outside.kr = -1;
    outside.le = 1000;
    outside.hk = 500;
    outside.ora = 17;
    outside.verziogroup = -3;
    outside.Comport_up = "COM9";
    DisplaySettings longTexts = inLists;
    longTexts.merlegnev = std::string(200, 'x');
    longTexts.ht = "hiba,xyz";
    // Mixes the three kinds of line end, CR, CR LF and LF, with a no-break space inside a word,
    // since a text control may give such characters back in another form.
    longTexts.leiras = "egy\rkettő\r\nhá\xc2\xa0rom\n";
    const std::pair<const char*, DisplaySettings> cases[] = {
        {"in the lists", inLists}, {"outside the lists", outside}, {"long texts", longTexts}};
    for (const auto& [name, set] : cases) {
        SettingsPages lazy(QApplication::font().family());
        SettingsPages eager(QApplication::font().family());
        // Both get the same two ports: "com7" in the first set matches one of them but for its
        // case, and COM9 in the second matches none.
        for (SettingsPages* p : {&lazy, &eager})
            p->setPortLists(
                {{QStringLiteral("COM3"), {}, false}, {QStringLiteral("COM7"), {}, false}});
        for (int page = 0; page < SettingsPages::pgCount; ++page)
            eager.showPage(page);
        lazy.setSettings(set);
        eager.setSettings(set);
        // Setting the values must not make a page by itself, otherwise the two objects would no
        // longer differ and the comparison would prove nothing.
        QVERIFY2(!lazy.pageMade(SettingsPages::pgLine), name);
        QVERIFY2(lazy.settings() == eager.settings(), name);
        for (int page = 0; page < SettingsPages::pgCount; ++page)
            lazy.showPage(page);
        // Asked again after the pages are made: the values now come through the controls and must
        // not have changed on the way.
        QVERIFY2(lazy.settings() == eager.settings(), name);
    }
}

// A 1280 x 1024 screen: the designed place runs past its right edge.
LX40_QTEST_MAIN_WITH_SCREEN(TestTlxform, 1280, 1024)
#include "tst_tlxform.moc"
