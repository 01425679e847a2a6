// The scale line's analyser in the settings window: opened from "Adatkapcsolat" on the window's
// port, it runs off the GUI thread over a model of the line (a virtual scale), shows its
// proposal and fills in exactly the line's fields; without a proposal it says why and fills in
// nothing; cancelling and closing end the run and close its listener; in English it shows no
// Hungarian text.
#include "gui/Language.h"
#include "gui/SystemReasons.h"
#include "scaleline/LineAnalyser.h"
#include "scaleline/ModelListener.h"
#include "scaleline/ScaleFormats.h"
#include "settings/PacketFields.h"
#include "settings/SettingsFile.h"
#include "settings/ValueLists.h"
#include "settingsapp/AnalyserDialog.h"
#include "settingsapp/NavigationTree.h"
#include "settingsapp/RadioGroup.h"
#include "settingsapp/SettingsPages.h"
#include "settingsapp/Tlxform.h"

#include "../gui/ScriptedListener.h"
#include "OffscreenScreen.h"
#include "ShownTexts.h"
#include "WindowSurroundings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace lx40;

namespace {

// The virtual scale of these tests: 4800 baud, 7 data bits, even parity, 1 stop bit.
const LineSetting kScaleLine{4800, LineFrame{7, 'E', 1}};

int baudIndex(std::uint32_t baud) {
    for (int i = 0; i < static_cast<int>(baudRates().size()); ++i)
        if (baudRate(i) == baud)
            return i;
    return -1;
}

int frameIndex(const LineFrame& frame) {
    for (int i = 0; i < static_cast<int>(frameFormats().size()); ++i)
        if (const auto f = frameFormat(i); f && f->dataBits == frame.dataBits &&
                                           f->parity == frame.parity && f->stopBits == frame.stopBits)
            return i;
    return -1;
}

// A factory of model listeners: the virtual scale sending `format` at kScaleLine.
LineListenerFactory virtualScale(const ScaleFormat& format, const char* weights) {
    return [&format, weights](const std::string&) {
        WeightSequenceError why{};
        LineListenerOpening opening;
        opening.listener = std::make_unique<ModelListener>(
            kScaleLine, format, *WeightSequence::parse(weights, why));
        return opening;
    };
}

// The port refused in these tests, and why.
CommError refusal() {
    return CommError::FromErrno(EACCES, "open", "/dev/ttyUSB0");
}

// A factory of the line `kind`: "scale" (the virtual scale of kScaleLine in the first format),
// "silent", "noise", "changing" (a scale that changes its rate), "read failed" (a port that fails
// at the first read) or "refused" (a port that does not open).
LineListenerFactory lineOf(const QString& kind) {
    if (kind == QLatin1String("scale"))
        return virtualScale(scaleFormats().front(), "cycle");
    return [kind](const std::string&) {
        LineListenerOpening opening;
        if (kind == QLatin1String("silent")) {
            opening.listener = std::make_unique<ModelListener>(ModelListener::silentLine());
        } else if (kind == QLatin1String("noise")) {
            opening.listener = std::make_unique<ModelListener>(ModelListener::noiseLine(7));
        } else if (kind == QLatin1String("changing")) {
            WeightSequenceError error{};
            // 2400 baud for 2 s, then 19200: both rates read well for a while.
            auto scale = std::make_unique<ModelListener>(LineSetting{2400, LineFrame{8, 'N', 1}},
                                                         scaleFormats().front(),
                                                         *WeightSequence::parse("cycle", error));
            scale->changeSettingAfter(2, LineSetting{19200, LineFrame{8, 'N', 1}});
            opening.listener = std::move(scale);
        } else if (kind == QLatin1String("read failed")) {
            opening.listener = std::make_unique<test::ScriptedListener>(
                [](const LineSetting&, double) {
                    LineListener::Heard heard;
                    heard.failure = CommError::FromErrno(EIO, "read", "/dev/ttyUSB0");
                    return heard;
                },
                std::chrono::milliseconds(0), std::make_shared<std::atomic<int>>(0));
        } else {
            opening.error = refusal();
        }
        return opening;
    };
}

// Settings that differ from the defaults and from every format's proposal in every field.
DisplaySettings unusualSettings() {
    DisplaySettings s;
    s.bd = 0;
    s.pr = 0;
    s.tm = 35;
    s.kr = 36;
    s.le = 17;
    s.lh = 19;
    s.nm = true;
    s.bt = 2;
    s.fe = 3;
    s.tp = 4;
    s.au = false;
    s.hk = 120;
    s.ht = "HIBA";
    s.ora = 2;
    s.verziogroup = 0;
    s.merlegnev = "Próba";
    s.leiras = "első sor\r\nmásodik sor";
    s.Comport_up = "COM7";
    return s;
}

} // namespace

class TestAnalyser : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void proposalFillsInTheLineFieldsOnly_data();
    void proposalFillsInTheLineFieldsOnly();
    void withoutProposalItSaysWhyAndFillsInNothing_data();
    void withoutProposalItSaysWhyAndFillsInNothing();
    void doesNotFitShowsTheRecordsHeardAndWhy();
    void errorStepAsksForAnErrorState();
    void cancelStopsTheRunAndClosesTheListener();
    void closingDuringARunEndsIt_data();
    void closingDuringARunEndsIt();
    void englishShowsNoHungarian_data();
    void englishShowsNoHungarian();
    void portThisPcLacksIsShownButNotListenedTo();

private:
    std::unique_ptr<Tlxform> startWindow(LineListenerFactory factory);
    // Opens the analyser from the page "Adatkapcsolat".
    AnalyserDialog* openAnalyser(Tlxform& w);
    // Starts the analysis and waits for its end; the label with the verdict, nullptr without one.
    QLabel* runToTheEnd(AnalyserDialog& dialog);
    QString iniPath() const { return m_dir.filePath(QStringLiteral("lx40led.ini")); }

    QTemporaryDir m_dir;
    test::PtyPair m_line{test::PtyPair::Slave::KeptOpenRaw}; // COM7, never opened here
};

void TestAnalyser::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY(m_line.master >= 0);
    test::useTestSurroundings(m_dir, QString::fromStdString(m_line.slavePath), iniPath());
}

void TestAnalyser::init() {
    QFile::remove(iniPath());
    installLanguage(UiLanguage::Hungarian);
}

void TestAnalyser::cleanup() {
    installLanguage(UiLanguage::Hungarian);
}

std::unique_ptr<Tlxform> TestAnalyser::startWindow(LineListenerFactory factory) {
    auto w = test::shownAndStarted(std::make_unique<Tlxform>());
    w->setLineListenerFactory(std::move(factory));
    w->pages()->setSettings(unusualSettings());
    return w;
}

QLabel* TestAnalyser::runToTheEnd(AnalyserDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("analyserStart")),
                      Qt::LeftButton);
    auto* verdict = dialog.findChild<QLabel*>(QStringLiteral("analyserVerdict"));
    if (!QTest::qWaitFor([&] { return !verdict->text().isEmpty(); }, 10000))
        return nullptr;
    return verdict;
}

AnalyserDialog* TestAnalyser::openAnalyser(Tlxform& w) {
    w.tree()->setCurrentItem(w.tree()->nodeAt(SettingsPages::pgLine));
    QPushButton* button = w.findChild<QPushButton*>(QStringLiteral("ElemzesButton"));
    if (!button || !button->isVisible())
        return nullptr;
    QTest::mouseClick(button, Qt::LeftButton);
    auto* dialog = w.findChild<AnalyserDialog*>(QStringLiteral("AnalyserDialog"));
    if (dialog && !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    return dialog;
}

void TestAnalyser::proposalFillsInTheLineFieldsOnly_data() {
    QTest::addColumn<QString>("format");
    for (const ScaleFormat& format : scaleFormats())
        if (format.showable)
            QTest::newRow(std::string(format.name).c_str()) << QString::fromUtf8(format.name);
}

// Every field the analyser proposes is filled in, the others keep what the window showed; the
// saved file holds the same.
void TestAnalyser::proposalFillsInTheLineFieldsOnly() {
    QFETCH(QString, format);
    const ScaleFormat* scale = findScaleFormat(format.toStdString());
    QVERIFY(scale);
    auto w = startWindow(virtualScale(*scale, "cycle"));
    const DisplaySettings before = w->pages()->settings();
    QCOMPARE(before, unusualSettings());

    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    // A window of its own in the window's face.
    QCOMPARE(QFontInfo(dialog->font()).family(), w->fontFace());
    QCOMPARE(dialog->font().pixelSize(), w->font().pixelSize());
    // The window's upload port is the one proposed.
    auto* port = dialog->findChild<QComboBox*>(QStringLiteral("analyserPort"));
    QCOMPARE(port->currentText(), QStringLiteral("COM7"));
    auto* fill = dialog->findChild<QPushButton*>(QStringLiteral("analyserFill"));
    QVERIFY(!fill->isEnabled());
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("analyserStart")),
                      Qt::LeftButton);
    QTRY_VERIFY(fill->isEnabled());
    QVERIFY(!dialog->runner().running());

    auto* verdict = dialog->findChild<QLabel*>(QStringLiteral("analyserVerdict"));
    QVERIFY2(verdict->text().startsWith(QStringLiteral("Javaslat, bizonyosság: ")),
             qPrintable(verdict->text()));
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("analyserProposal"));
    QVERIFY(table->isVisible());
    QCOMPARE(table->rowCount(), 9);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Baudrate"));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("300"));
    QCOMPARE(table->item(0, 2)->text(), QStringLiteral("4800"));
    QCOMPARE(table->item(1, 2)->text(), QStringLiteral("7E1"));
    // The records as they came, their terminator named as the character list names it.
    WeightSequenceError error{};
    const DisplaySettings stated =
        scale->displaySettings(WeightSequence::parse("cycle", error)->decimals());
    const QString terminator =
        QStringLiteral("<%1>").arg(QString::fromLatin1(ControlCharNames[stated.tm].data()));
    auto* records = dialog->findChild<QPlainTextEdit*>(QStringLiteral("analyserRecords"));
    QVERIFY(records->isVisible());
    QVERIFY2(records->toPlainText().contains(terminator), qPrintable(records->toPlainText()));
    // Frames a receiver cannot tell from 7E1 are named with the one to set.
    auto* same = dialog->findChild<QLabel*>(QStringLiteral("analyserSameFrames"));
    if (same->isVisible())
        QVERIFY2(same->text().endsWith(QStringLiteral("Ezt állítsa be: 7E1.")),
                 qPrintable(same->text()));

    QTest::mouseClick(fill, Qt::LeftButton);
    QTRY_VERIFY(!w->findChild<AnalyserDialog*>(QStringLiteral("AnalyserDialog")));

    // What the analyser proposes for this line (the model runs in line time, the same each
    // run): the virtual scale's own baud rate and frame, and its reading of the records.
    ModelListener again(kScaleLine, *scale, *WeightSequence::parse("cycle", error));
    const LineAnalysis proposal = analyseLine(again);
    QCOMPARE(proposal.verdict, AnalysisVerdict::Decided);
    QCOMPARE(proposal.bd, baudIndex(kScaleLine.baud));
    QCOMPARE(proposal.pr, frameIndex(kScaleLine.frame));
    QCOMPARE(proposal.tm, stated.tm);
    DisplaySettings expected = before;
    expected.bd = proposal.bd;
    expected.pr = proposal.pr;
    expected.tm = proposal.tm;
    expected.kr = proposal.kr;
    expected.le = proposal.le;
    expected.lh = proposal.lh;
    expected.tp = proposal.tp;
    expected.nm = proposal.nm;
    // The error character only where an error state was seen.
    QCOMPARE(proposal.hk >= 0, scale->hasErrorCharacter);
    if (proposal.hk >= 0)
        expected.hk = proposal.hk;
    QCOMPARE(w->pages()->settings(), expected);
    // The window's own conversion writes them to the file.
    const QString saved = m_dir.filePath(QStringLiteral("filled.lx4"));
    QVERIFY(savefile(saved.toStdString(), w->pages()->settings()).ok());
    QCOMPARE(loadfile(saved.toStdString(), PortList({"COM7"})), expected);
}

void TestAnalyser::withoutProposalItSaysWhyAndFillsInNothing_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("silent line") << "silent"
                                 << "Nincs javaslat: a vonalon egyik sebességen és formátumban "
                                    "sem érkezett adat. Ellenőrizze a kábelt, és hogy a mérleg "
                                    "folyamatosan küldi-e a tömeget.";
    QTest::newRow("noise") << "noise"
                           << "Nincs javaslat: érkezett adat, de egyik beállításnál sem álltak "
                              "össze belőle ismétlődő rekordok (zaj, vagy nem folyamatos "
                              "adatküldés).";
    QTest::newRow("changing line")
        << "changing"
        << "Nincs javaslat: a vonal az elemzés közben megváltozott, két különböző beállítás is "
           "jónak látszott egy ideig. Ismételje meg az elemzést, amikor a mérleg egyenletesen "
           "küld.";
    QTest::newRow("port refused") << "refused" << "A port nem nyitható meg, nincs javaslat.";
    QTest::newRow("read failed") << "read failed"
                                 << "Nincs javaslat: a port olvasása közben hiba történt.";
}

void TestAnalyser::withoutProposalItSaysWhyAndFillsInNothing() {
    QFETCH(QString, line);
    QFETCH(QString, why);
    auto w = startWindow(lineOf(line));
    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    QLabel* verdict = runToTheEnd(*dialog);
    QVERIFY(verdict);
    QCOMPARE(verdict->text(), why);
    auto* reason = dialog->findChild<QLabel*>(QStringLiteral("analyserReason"));
    if (line == QLatin1String("refused")) {
        // The port's reason as the window words every port that did not open.
        QVERIFY(reason->isVisible());
        QCOMPARE(reason->text(), PortOpenReason(refusal()));
        QVERIFY2(reason->text().contains(QStringLiteral("/dev/ttyUSB0")), qPrintable(reason->text()));
    } else if (line == QLatin1String("read failed")) {
        QVERIFY(reason->isVisible());
        // Worded in the window's language from the serial link's fields.
        QCOMPARE(reason->text(), QStringLiteral("/dev/ttyUSB0: ki- vagy bemeneti hiba (az "
                                                "átalakító hibás, vagy kihúzták)."));
    } else {
        QVERIFY(!reason->isVisible());
    }
    QVERIFY(!dialog->findChild<QTableWidget*>(QStringLiteral("analyserProposal"))->isVisible());
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("analyserFill"))->isEnabled());
    // Started again, the same answer; the window's fields stay as they were.
    QVERIFY(dialog->findChild<QPushButton*>(QStringLiteral("analyserStart"))->isEnabled());
    dialog->reject();
    QCOMPARE(w->pages()->settings(), unusualSettings());
}

// Digits in reverse order: the line is read, but no settings show the weight.
void TestAnalyser::doesNotFitShowsTheRecordsHeardAndWhy() {
    auto w = startWindow(virtualScale(*findScaleFormat("reversed"), "cycle"));
    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    QLabel* verdict = runToTheEnd(*dialog);
    QVERIFY(verdict);
    QCOMPARE(verdict->text(),
             QStringLiteral("Nem illeszkedik: a vonalon 4800 7E1 beállítással rekordok érkeztek, "
                            "de egyik beállítással sem jeleníti meg a kijelző a tömeget."));
    auto* reason = dialog->findChild<QLabel*>(QStringLiteral("analyserReason"));
    QVERIFY(reason->isVisible());
    QCOMPARE(reason->text(),
             QStringLiteral("A tömeg számjegyei fordított sorrendben érkeznek (a kitöltő nullák a "
                            "végén állnak), ezt a kijelző nem tudja megfordítani."));
    auto* records = dialog->findChild<QPlainTextEdit*>(QStringLiteral("analyserRecords"));
    QVERIFY(records->isVisible());
    QVERIFY2(records->toPlainText().contains(QStringLiteral("543.2100=")),
             qPrintable(records->toPlainText()));
    QVERIFY(!dialog->findChild<QTableWidget*>(QStringLiteral("analyserProposal"))->isVisible());
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("analyserFill"))->isEnabled());
    dialog->reject();
    QCOMPARE(w->pages()->settings(), unusualSettings());
}

// A scale that shows no error state while the records are heard: the dialog asks for one and
// listens on (the model's line time passes at once), then proposes without an error character.
void TestAnalyser::errorStepAsksForAnErrorState() {
    auto w = startWindow(virtualScale(*findScaleFormat("stgs"), "ramp:1:9:0.5"));
    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    QSignalSpy asked(&dialog->runner(), &LineAnalysisRunner::errorStepStarted);
    QLabel* verdict = runToTheEnd(*dialog);
    QVERIFY(verdict);
    QVERIFY2(verdict->text().startsWith(QStringLiteral("Javaslat, bizonyosság: ")),
             qPrintable(verdict->text()));
    QCOMPARE(asked.count(), 1);
    auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("analyserProposal"));
    QCOMPARE(table->item(8, 2)->text(), QStringLiteral("marad (nem volt hibaállapot)"));
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("analyserSkip"))->isVisible());
    dialog->reject();
}

void TestAnalyser::cancelStopsTheRunAndClosesTheListener() {
    test::ScriptedFactory slow;
    slow.wait = std::chrono::milliseconds(30);
    auto w = startWindow(slow.factory());
    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("analyserStart"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("analyserCancel"));
    auto* status = dialog->findChild<QLabel*>(QStringLiteral("analyserStatus"));
    QVERIFY(!cancel->isEnabled());
    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(!start->isEnabled());
    QVERIFY(cancel->isEnabled());
    // The window stays live and shows which setting is tried and the time against the bound.
    QTRY_VERIFY(status->text().startsWith(QStringLiteral("Vizsgált beállítás: ")));
    const QRegularExpression progress(
        QStringLiteral("^Vizsgált beállítás: \\d+ [5-8][NEO][12], eltelt: \\d+,\\d / %1 másodperc$")
            .arg(AnalysisOptions{}.maxSeconds));
    QVERIFY2(status->text().contains(progress), qPrintable(status->text()));
    QCOMPARE(*slow.lastPort, std::string("COM7"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    auto* verdict = dialog->findChild<QLabel*>(QStringLiteral("analyserVerdict"));
    QTRY_COMPARE(verdict->text(), QStringLiteral("Az elemzés megszakítva, nincs javaslat."));
    QVERIFY(!dialog->runner().running());
    QCOMPARE(*slow.alive, 0);
    QVERIFY(start->isEnabled());
    QVERIFY(!cancel->isEnabled());
    QVERIFY(!dialog->findChild<QPushButton*>(QStringLiteral("analyserFill"))->isEnabled());
    QCOMPARE(w->pages()->settings(), unusualSettings());
}

void TestAnalyser::closingDuringARunEndsIt_data() {
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("the dialog closed") << false;
    QTest::newRow("the window closed") << true;
}

// Closing ends the run at once: its thread is joined and its listener closed before the dialog
// is gone, and nothing is filled in.
void TestAnalyser::closingDuringARunEndsIt() {
    QFETCH(bool, closeWindow);
    test::ScriptedFactory slow;
    slow.wait = std::chrono::milliseconds(30);
    auto w = startWindow(slow.factory());
    QPointer<AnalyserDialog> dialog = openAnalyser(*w);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("analyserStart")),
                      Qt::LeftButton);
    QTRY_COMPARE(*slow.alive, 1);
    if (closeWindow) {
        w.reset();
        QCOMPARE(*slow.alive, 0);
        return;
    }
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("analyserClose")),
                      Qt::LeftButton);
    QCOMPARE(*slow.alive, 0);
    QTRY_VERIFY(!dialog); // it deletes itself once closed
    QCOMPARE(w->pages()->settings(), unusualSettings());
}

void TestAnalyser::englishShowsNoHungarian_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("a proposal") << "scale";
    QTest::newRow("a silent line") << "silent";
    QTest::newRow("a port refused") << "refused";
}

void TestAnalyser::englishShowsNoHungarian() {
    QFETCH(QString, line);
    const QStringList hungarian = test::translatedSources();
    QVERIFY(hungarian.contains(QStringLiteral("A mérleg vonalának elemzése...")));
    QVERIFY(installLanguage(UiLanguage::English));
    auto w = startWindow(lineOf(line));
    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    QLabel* verdict = runToTheEnd(*dialog);
    QVERIFY(verdict);
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("analyserStatus")));
    const QStringList shown = test::shownTexts(dialog);
    QVERIFY(shown.contains(QStringLiteral("Analyse the scale's line")));
    for (const QString& text : shown)
        QVERIFY2(!hungarian.contains(text), qPrintable(text));
    static const QRegularExpression accents(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"));
    for (const QString& text : shown)
        QVERIFY2(!text.contains(accents), qPrintable(text));
    dialog->reject();
}

// A settings file's port this PC lacks shows in the analyser's list as in the window's, marked;
// it is not listened to (its number may lead to another device here), a listed port is, by name.
void TestAnalyser::portThisPcLacksIsShownButNotListenedTo() {
    const QString file = m_dir.filePath(QStringLiteral("other-pc.lx4"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[LX4]\r\nbd=9\r\nport=COM12\r\n");
    }
    auto w = test::shownAndStarted(std::make_unique<Tlxform>(QStringList{file}));
    auto asked = std::make_shared<std::vector<std::string>>();
    auto mutex = std::make_shared<std::mutex>();
    w->setLineListenerFactory([asked, mutex](const std::string& port) {
        const std::lock_guard<std::mutex> hold(*mutex);
        asked->push_back(port);
        return lineOf(QStringLiteral("refused"))(port);
    });
    AnalyserDialog* dialog = openAnalyser(*w);
    QVERIFY(dialog);
    auto* ports = dialog->findChild<QComboBox*>(QStringLiteral("analyserPort"));
    QComboBox* windowPorts = w->pages()->Comport_up();
    QCOMPARE(ports->currentText(), QStringLiteral("COM12 (nincs ebben a gépben)"));
    QCOMPARE(ports->count(), windowPorts->count());
    for (int i = 0; i < ports->count(); ++i)
        QCOMPARE(ports->itemText(i), windowPorts->itemText(i));
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("analyserStart"));
    QVERIFY(!start->isEnabled());
    const QString status = dialog->findChild<QLabel*>(QStringLiteral("analyserStatus"))->text();
    QVERIFY2(status.startsWith(QStringLiteral("COM12 nincs ebben a gépben")), qPrintable(status));

    ports->setCurrentIndex(ports->findText(QStringLiteral("COM7")));
    QVERIFY(start->isEnabled());
    QVERIFY(runToTheEnd(*dialog));
    const std::lock_guard<std::mutex> hold(*mutex);
    QCOMPARE(*asked, std::vector<std::string>{"COM7"});
    dialog->reject();
}

LX40_QTEST_MAIN_WITH_SCREEN(TestAnalyser, 1280, 1024)
#include "tst_analyser.moc"
