// The display window on a fake clock: packets written to its pseudo terminal change what its
// LED face shows (test pattern, OK, SAVE, the 6-second window), the restart button reopens the
// window, and a typed record is shown as the settings say.
#include "displayapp/DisplayWindow.h"
#include "displayapp/LedFaceView.h"
#include "gui/Language.h"
#include "scaleline/ScaleFormats.h"
#include "settings/SettingsPacket.h"
#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace lx40;
using Mode = DisplayFace::Mode;

namespace {

// Writes bytes to the window's port as a tool would: open, set the line's rate, write, close.
bool writeToPort(const QString& path, const std::string& bytes, speed_t baud = B9600) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios t{};
    if (::tcgetattr(fd, &t) != 0 || ::cfsetspeed(&t, baud) != 0 || ::tcsetattr(fd, TCSANOW, &t)) {
        ::close(fd);
        return false;
    }
    const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return ok;
}

// The share of the face's pixels that are lit (amber), to tell dark from lit.
double litShare(LedFaceView* face) {
    const QImage img = face->grab().toImage();
    int lit = 0;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) {
            const QColor c = img.pixelColor(x, y);
            lit += c.red() > 120 && c.red() > c.blue() + 60;
        }
    return lit / double((img.width() / 2) * (img.height() / 2));
}

// Installed before the language: asked only for the texts no later translator answered, so it
// collects the window's own texts the English translation lacks.
class UntranslatedTexts : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (qstrcmp(context, "lx40::DisplayWindow") == 0)
            texts << QString::fromUtf8(source);
        return {};
    }
    bool isEmpty() const override { return false; }
    mutable QStringList texts;
};

} // namespace

class TestDisplayWindow : public QObject {
    Q_OBJECT

private slots:
    void uploadInsideTheWindowShowsOkThenSave();
    void uploadAfterSixSecondsIsIgnoredUntilRestart();
    void uploadAtAnotherBaudRateIsNotTaken();
    void typedRecordIsShownAndBlanksLater();
    void portThatDoesNotOpenIsShown();
    void scaleLineIsReadAtTheSettingsBaud();
    void scaleFormatsAreShownFromTheScalePortGivenAtTheStart_data();
    void scaleFormatsAreShownFromTheScalePortGivenAtTheStart();
    void englishWindowShowsNoneOfItsHungarianTexts();

private:
    Millis m_now = 100000;
    DisplayWindow::Options options() {
        DisplayWindow::Options o;
        o.clock = [this] { return m_now; };
        return o;
    }
};

void TestDisplayWindow::uploadInsideTheWindowShowsOkThenSave() {
    DisplayWindow w(options());
    w.show();
    QVERIFY(w.portPath().startsWith(QStringLiteral("/dev/pts/")));
    // The aliases to give the tools: every port this PC lists and COM200 lead here.
    const QString label = w.findChild<QLabel*>(QStringLiteral("portLabel"))->text();
    QVERIFY2(label.contains(QStringLiteral("COM200=%1'").arg(w.portPath())), qPrintable(label));
    QCOMPARE(w.faceView()->face().mode, Mode::TestPattern);
    QVERIFY(litShare(w.faceView()) > 0.05);

    DisplaySettings s;
    s.bt = 2;
    s.ht = "HIBA";
    m_now += 2000;
    QVERIFY(writeToPort(w.portPath(), std::string(kEmptyPacket) + buildSettingsPacket(s).packet));
    QTRY_COMPARE(w.display().Settings().ht, std::string("HIBA"));
    QCOMPARE(w.faceView()->face().mode, Mode::Ok);
    QCOMPARE(w.faceView()->face().cells, std::string("    OK"));
    m_now += kOkMs;
    w.refresh();
    QCOMPARE(w.faceView()->face().mode, Mode::Save);
    m_now += kSaveMs;
    w.refresh();
    QCOMPARE(w.faceView()->face().mode, Mode::Dark);
    QCOMPARE(litShare(w.faceView()), 0.0);
    const QString log = w.findChild<QPlainTextEdit*>(QStringLiteral("log"))->toPlainText();
    QVERIFY(log.contains(QStringLiteral("Megjelenítendő szöveg: HIBA")));
    QVERIFY(log.contains(QStringLiteral("Betűtípus: Keskeny (6 karakter)")));
}

void TestDisplayWindow::uploadAfterSixSecondsIsIgnoredUntilRestart() {
    DisplayWindow w(options());
    DisplaySettings s;
    s.ht = "LATE";
    m_now += kUploadWindowMs;
    const std::string burst = std::string(kEmptyPacket) + buildSettingsPacket(s).packet;
    QVERIFY(writeToPort(w.portPath(), burst));
    auto* log = w.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    QTRY_VERIFY(log->toPlainText().contains(QStringLiteral("ablakon kívül")));
    QCOMPARE(w.display().Settings().ht, std::string("ERROR"));

    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("restartButton")), Qt::LeftButton);
    QCOMPARE(w.faceView()->face().mode, Mode::TestPattern);
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("status"))->text().contains(QStringLiteral("6 s")));
    QVERIFY(writeToPort(w.portPath(), burst));
    QTRY_COMPARE(w.display().Settings().ht, std::string("LATE"));
}

void TestDisplayWindow::uploadAtAnotherBaudRateIsNotTaken() {
    DisplayWindow w(options()); // a new display: 9600 baud
    DisplaySettings s;
    s.ht = "SLOW";
    m_now += 1000;
    QVERIFY(writeToPort(w.portPath(), std::string(kEmptyPacket) + buildSettingsPacket(s).packet,
                        B2400));
    auto* log = w.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    QTRY_VERIFY(log->toPlainText().contains(QStringLiteral("2400 baud")));
    QVERIFY2(log->toPlainText().contains(QStringLiteral("9600 baudon figyel")),
             qPrintable(log->toPlainText()));
    QVERIFY(log->toPlainText().contains(QStringLiteral("nem veszi figyelembe")));
    QCOMPARE(w.display().Settings().ht, std::string("ERROR"));
    QCOMPARE(w.faceView()->face().mode, Mode::TestPattern); // no OK, no SAVE

    // The same bytes at the display's rate, still inside the window, are taken.
    QVERIFY(writeToPort(w.portPath(), std::string(kEmptyPacket) + buildSettingsPacket(s).packet));
    QTRY_COMPARE(w.display().Settings().ht, std::string("SLOW"));
    QCOMPARE(w.faceView()->face().mode, Mode::Ok);
}

void TestDisplayWindow::typedRecordIsShownAndBlanksLater() {
    DisplaySettings stored;
    stored.nm = true;
    stored.tp = 1;
    auto o = options();
    o.stored = stored;
    DisplayWindow w(o);
    m_now += kUploadWindowMs;
    auto* record = w.findChild<QLineEdit*>(QStringLiteral("record"));
    QTest::keyClicks(record, QStringLiteral("001234"));
    QTest::keyClick(record, Qt::Key_Return);
    QCOMPARE(w.faceView()->face().mode, Mode::Weight);
    QCOMPARE(w.faceView()->face().shown(), std::string(" 123.4"));
    QVERIFY(litShare(w.faceView()) > 0.0);
    m_now += kBlankAfterMs;
    w.refresh();
    QCOMPARE(w.faceView()->face().mode, Mode::Dark);
}

void TestDisplayWindow::portThatDoesNotOpenIsShown() {
    auto o = options();
    o.port = QStringLiteral("/nonexistent/tty");
    DisplayWindow w(o);
    QVERIFY(w.portPath().isEmpty());
    QVERIFY(!w.portError().isEmpty());
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("portLabel"))->text().contains(w.portError()));
}

void TestDisplayWindow::scaleLineIsReadAtTheSettingsBaud() {
    test::PtyPair pty(test::PtyPair::Slave::KeptOpen);
    QVERIFY(pty.master >= 0);
    DisplaySettings stored;
    stored.bd = 3;  // 2400
    stored.pr = 10; // 7E1
    stored.le = 1;
    auto o = options();
    o.stored = stored;
    DisplayWindow w(o);
    m_now += kUploadWindowMs;
    w.findChild<QLineEdit*>(QStringLiteral("scalePort"))
        ->setText(QString::fromStdString(pty.slavePath));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("scalePortButton")), Qt::LeftButton);
    auto* log = w.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    QVERIFY2(log->toPlainText().contains(QStringLiteral("2400 baud, 7E1")),
             qPrintable(log->toPlainText()));
    // A pseudo terminal keeps the baud rate (its frame is always 8 bits without parity).
    termios t{};
    QCOMPARE(::tcgetattr(pty.slave, &t), 0);
    QCOMPARE(cfgetospeed(&t), speed_t(B2400));

    const std::string records = "S0042\rS0043\r";
    QCOMPARE(::write(pty.master, records.data(), records.size()), ssize_t(records.size()));
    QTRY_COMPARE(w.faceView()->face().shown(), std::string(" 0043"));
    QCOMPARE(w.faceView()->face().mode, Mode::Weight);
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("scalePortButton")), Qt::LeftButton);
}

// The formats of lx40 scale, as `lx40 preview` reads them: with a format's own settings, the
// window's scale port (opened at the start, as --scale-port does) shows the weight.
void TestDisplayWindow::scaleFormatsAreShownFromTheScalePortGivenAtTheStart_data() {
    QTest::addColumn<QString>("format");
    // The virtual scale's first formats, one record a reading; the library's layouts are read with
    // their own settings by the scale line's tests.
    for (const ScaleFormat& f : scaleFormats().first(kFirstFormats))
        QTest::newRow(std::string(f.name).c_str()) << QString::fromLatin1(f.name.data(), f.name.size());
}

void TestDisplayWindow::scaleFormatsAreShownFromTheScalePortGivenAtTheStart() {
    QFETCH(QString, format);
    const ScaleFormat* f = findScaleFormat(format.toStdString());
    QVERIFY(f);
    WeightSequenceError why = WeightSequenceError::None;
    const auto steady = WeightSequence::parse("steady:12.345", why);
    QVERIFY(steady);
    test::PtyPair pty(test::PtyPair::Slave::KeptOpen);
    QVERIFY(pty.master >= 0);
    auto o = options();
    o.stored = f->displaySettings(steady->decimals());
    o.scalePort = QString::fromStdString(pty.slavePath);
    DisplayWindow w(o);
    m_now += kUploadWindowMs;
    const std::string record = f->record(steady->at(0));
    QCOMPARE(::write(pty.master, record.data(), record.size()), ssize_t(record.size()));
    QTRY_COMPARE(QString::fromStdString(w.faceView()->face().shown()).trimmed(),
                 QStringLiteral("12.345"));
    QCOMPARE(w.faceView()->face().mode, Mode::Weight);
}

void TestDisplayWindow::englishWindowShowsNoneOfItsHungarianTexts() {
    UntranslatedTexts untranslated;
    QCoreApplication::installTranslator(&untranslated);
    QVERIFY(installLanguage(UiLanguage::English));
    DisplayWindow w(options());
    w.show();
    auto* log = w.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    // Every kind of line the log has without a settings packet taken: a packet at another
    // rate, a malformed one, one after the window, a typed record, a scale port that fails.
    m_now += 1000;
    QVERIFY(writeToPort(w.portPath(), std::string(kDisplayTestPacket), B2400));
    QTRY_VERIFY(log->toPlainText().contains(QStringLiteral("2400")));
    QVERIFY(writeToPort(w.portPath(), "<,9600,3,13,13,0,0,0,0,0,114,ERROR,1,0,>"));
    QTRY_VERIFY(log->toPlainText().contains(QStringLiteral("13 fields")));
    m_now += kUploadWindowMs;
    QVERIFY(writeToPort(w.portPath(), std::string(kDisplayTestPacket)));
    QTRY_VERIFY(log->toPlainText().count(QStringLiteral("<,<<>")) == 2);
    QTest::keyClicks(w.findChild<QLineEdit*>(QStringLiteral("record")), QStringLiteral("001234"));
    QTest::keyClick(w.findChild<QLineEdit*>(QStringLiteral("record")), Qt::Key_Return);
    w.findChild<QLineEdit*>(QStringLiteral("scalePort"))->setText(QStringLiteral("/nonexistent/tty"));
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("scalePortButton")), Qt::LeftButton);
    w.refresh();

    QStringList shown{w.windowTitle(), log->toPlainText()};
    for (const QLabel* label : w.findChildren<QLabel*>())
        shown << label->text();
    for (const QPushButton* button : w.findChildren<QPushButton*>())
        shown << button->text();
    for (const QLineEdit* field : w.findChildren<QLineEdit*>())
        shown << field->placeholderText();
    installLanguage(UiLanguage::Hungarian);
    QCoreApplication::removeTranslator(&untranslated);

    QVERIFY2(untranslated.texts.isEmpty(), qPrintable(untranslated.texts.join(QLatin1Char('\n'))));
    const QString all = shown.join(QLatin1Char('\n'));
    QVERIFY2(!all.contains(QRegularExpression(QStringLiteral("[áéíóöőúüűÁÉÍÓÖŐÚÜŰ]"))),
             qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("(for the tools: LX40_PORTS='")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("this display listens at 9600 baud")), qPrintable(all));
    QVERIFY2(all.contains(QStringLiteral("outside the 6-second window")), qPrintable(all));
}

QTEST_MAIN(TestDisplayWindow)
#include "tst_displaywindow.moc"
