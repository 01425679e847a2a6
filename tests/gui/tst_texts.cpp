// The texts of the Qt layer: the language choice, the reasons under the failure notices in
// Hungarian and English, and the one source of the label captions.
#include "gui/LabelCaptions.h"
#include "gui/Language.h"
#include "gui/SystemReasons.h"
#include "seriallink/CommError.h"

#include <QTest>

#include <cerrno>

using namespace lx40;

class TestTexts : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { installLanguage(UiLanguage::Hungarian); }

    void languageChoice_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("rest");
        QTest::newRow("nothing chosen")
            << QStringList{"a.lx4"} << "" << false << QStringList{"a.lx4"};
        QTest::newRow("environment") << QStringList{} << "en" << true << QStringList{};
        QTest::newRow("environment with a region")
            << QStringList{} << "en_GB.UTF-8" << true << QStringList{};
        QTest::newRow("command line")
            << QStringList{"--lang", "en", "a.lx4"} << "" << true << QStringList{"a.lx4"};
        QTest::newRow("command line with =")
            << QStringList{"a.lx4", "--lang=en"} << "" << true << QStringList{"a.lx4"};
        QTest::newRow("command line wins")
            << QStringList{"--lang", "hu"} << "en" << false << QStringList{};
        QTest::newRow("unknown language")
            << QStringList{"--lang", "xx"} << "" << false << QStringList{};
        QTest::newRow("option without value")
            << QStringList{"--lang"} << "en" << true << QStringList{};
    }
    void languageChoice() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(bool, english);
        QFETCH(QStringList, rest);
        QCOMPARE(chooseLanguage(arguments, environment) == UiLanguage::English, english);
        QCOMPARE(withoutLanguageOption(arguments), rest);
    }

    void portOpenReason_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("hungarian");
        QTest::addColumn<QString>("english");
        QTest::newRow("no port selected") << ENOENT << ""
                                          << ""
                                          << "Nincs kiválasztott soros port."
                                          << "No serial port is selected.";
        QTest::newRow("missing device")
            << ENOENT << "/dev/ttyUSB0"
            << ""
            << "/dev/ttyUSB0: az eszköz nem létezik (a port nincs a gépben, vagy az átalakító "
               "nincs csatlakoztatva)."
            << "/dev/ttyUSB0: the device does not exist (the port is not in this computer, or "
               "the adapter is not plugged in).";
        // Without a node to judge, no group is advised (PermissionAdvice has the rest).
        QTest::newRow("no permission, node gone")
            << EACCES << "/nonexistent-lx40/ttyS0"
            << ""
            << "/nonexistent-lx40/ttyS0: nincs jogosultság a port megnyitásához."
            << "/nonexistent-lx40/ttyS0: no permission to open the port.";
        QTest::newRow("busy, holder known")
            << EBUSY << "/dev/ttyUSB1"
            << "minicom"
            << "/dev/ttyUSB1: a portot egy másik program használja: minicom (PID 4711)."
            << "/dev/ttyUSB1: another program holds the port: minicom (PID 4711).";
        QTest::newRow("busy, holder unknown")
            << EBUSY << "/dev/ttyUSB1"
            << ""
            << "/dev/ttyUSB1: a portot egy másik program használja."
            << "/dev/ttyUSB1: another program holds the port.";
        QTest::newRow("i/o error")
            << EIO << "/dev/ttyACM0"
            << ""
            << "/dev/ttyACM0: ki- vagy bemeneti hiba (az átalakító hibás, vagy kihúzták)."
            << "/dev/ttyACM0: input/output error (the adapter is faulty or was unplugged).";
        QTest::newRow("other errno") << ENOSPC << "/dev/x%2"
                                     << ""
                                     << "/dev/x%2: nincs több hely az eszközön (hibakód 28)"
                                     << "/dev/x%2: no space left on the device (error code 28)";
    }
    void portOpenReason() {
        QFETCH(int, code);
        QFETCH(QString, path);
        QFETCH(QString, holder);
        QFETCH(QString, hungarian);
        QFETCH(QString, english);
        CommError error = CommError::FromErrno(code, "open", path.toStdString());
        error.holderProgram = holder.toStdString();
        error.holderPid = holder.isEmpty() ? 0 : 4711;
        QCOMPARE(PortOpenReason(error), hungarian);
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(PortOpenReason(error), english);
        QCOMPARE(PortOpenReason(CommError{}), QString());
    }

    void coreTextsInHungarian_data() {
        QTest::addColumn<QString>("core");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file too large") << "cannot read /m/a.lx4: the file is larger than 4 MiB"
                                        << "/m/a.lx4 nem olvasható: a fájl nagyobb, mint 4 MiB";
        QTest::newRow("missing file")
            << "cannot open /m/b.lx4: No such file or directory"
            << "/m/b.lx4 nem nyitható meg: nincs ilyen fájl vagy könyvtár";
        QTest::newRow("save into a read-only folder, file kept")
            << "cannot create a temporary file beside /ro/c.lx4: Permission denied (the file was "
               "left unchanged)"
            << "/ro/c.lx4 mellett nem hozható létre ideiglenes fájl: hozzáférés megtagadva (a "
               "fájl nem változott)";
        QTest::newRow("alias in the port list") << "alias from LX40_PORTS"
                                                << "álnév innen: LX40_PORTS";
        QTest::newRow("no device node") << "no device node /dev/ttyUSB3"
                                        << "nincs /dev/ttyUSB3 eszközfájl";
        QTest::newRow("held by ModemManager")
            << "in use by ModemManager (pid 612), which probes new serial adapters (wait a "
               "moment, or remove it)"
            << "használja: ModemManager (PID 612), amely az új soros átalakítókat vizsgálja "
               "(várjon egy kicsit, vagy távolítsa el)";
        QTest::newRow("a capture holding a place holder stays literal")
            << "cannot read /m/%2.lx4: not a regular file"
            << "/m/%2.lx4 nem olvasható: nem közönséges fájl";
        QTest::newRow("unknown text unchanged") << "something new"
                                                << "something new";
    }
    void coreTextsInHungarian() {
        QFETCH(QString, core);
        QFETCH(QString, shown);
        QCOMPARE(SystemText(core), shown);
    }

    void fileReason_data() {
        QTest::addColumn<int>("kind"); // 0 errno, 1 refusal, 2 refusal without a file
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("shown");
        QTest::newRow("missing file")
            << 0 << int(IoError::Open) << ENOENT << ""
            << "/m/b.lx4 nem nyitható meg: nincs ilyen fájl vagy könyvtár";
        QTest::newRow("read-only folder") << 0 << int(IoError::Create) << EACCES << ""
                                          << "/m/b.lx4 nem hozható létre: hozzáférés megtagadva";
        QTest::newRow("disk full") << 0 << int(IoError::Write) << ENOSPC << ""
                                   << "/m/b.lx4 nem írható: nincs több hely az eszközön";
        QTest::newRow("file too large")
            << 1 << int(IoError::TooLarge) << 0 << "the file is larger than 4 MiB"
            << "/m/b.lx4 nem olvasható: a fájl nagyobb, mint 4 MiB";
        QTest::newRow("a folder") << 1 << int(IoError::NotRegular) << 0 << "not a regular file"
                                  << "/m/b.lx4 nem olvasható: nem közönséges fájl";
        QTest::newRow("bound of bytes in memory")
            << 2 << int(IoError::TooLarge) << 0 << "the file is larger than 4 MiB"
            << "a fájl nagyobb, mint 4 MiB";
    }
    void fileReason() {
        QFETCH(int, kind);
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QString, detail);
        QFETCH(QString, shown);
        const std::string path = kind == 2 ? std::string() : std::string("/m/b.lx4");
        const IoResult result = kind == 0
                                    ? IoResult::fromErrno(IoError(error), path, code)
                                    : IoResult::refused(IoError(error), path, detail.toStdString());
        QCOMPARE(FileReason(result), shown);
        QCOMPARE(FileReason(IoResult::success()), QString());
    }

    void coreFixedTextsInEnglish() {
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(CoreText("A soros port nem nyitaható meg !"),
                 QStringLiteral("The serial port cannot be opened!"));
        QCOMPARE(CoreText("Széles (5 karakter)"), QStringLiteral("Wide (5 characters)"));
        QCOMPARE(SystemText(QStringLiteral("cannot read /m/a.lx4: the file is larger than 4 MiB")),
                 QStringLiteral("cannot read /m/a.lx4: the file is larger than 4 MiB"));
        QCOMPARE(CoreText("9600"), QStringLiteral("9600"));
    }

    // The advice follows the node: a group only where that group may read and write it.
    void permissionAdvice_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("hungarian"); // the notice under a refused open
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("detailsHu"); // the details view's cell
        QTest::newRow("join dialout")
            << int(AccessKind::akJoinGroup) << "dialout"
            << "/dev/ttyUSB0: nincs jogosultság a port megnyitásához. A port a(z) \"dialout\" "
               "csoporté, amely olvashatja és írhatja: csatlakozzon hozzá (sudo usermod -aG "
               "dialout $USER, majd újra bejelentkezés)."
            << "/dev/ttyUSB0: no permission to open the port. The port belongs to the "
               "\"dialout\" group, which may read and write it: join it (sudo usermod -aG "
               "dialout $USER, then log in again)."
            << "nincs jogosultság: a port a(z) dialout csoporté (sudo usermod -aG dialout "
               "$USER, majd újra bejelentkezés)";
        QTest::newRow("root only, 0600")
            << int(AccessKind::akAdminRule) << "root"
            << "/dev/ttyUSB0: nincs jogosultság a port megnyitásához: a(z) /dev/ttyUSB0 "
               "tulajdonosa root:root, módja 0600, így nincs olyan csoport, amelyhez egy "
               "felhasználónak érdemes csatlakoznia és olvashatja-írhatja a portot. A "
               "rendszergazda egy udev-szabállyal a(z) dialout csoportnak adhatja "
               "(/etc/udev/rules.d/99-serial.rules: KERNEL==\"ttyUSB0\", GROUP=\"dialout\", "
               "MODE=\"0660\"), majd a felhasználó csatlakozik a(z) dialout csoporthoz."
            << "/dev/ttyUSB0: no permission to open the port: /dev/ttyUSB0 belongs to root:root "
               "with mode 0600, so no group a user should join may read and write it. An "
               "administrator can give it to the dialout group with a udev rule "
               "(/etc/udev/rules.d/99-serial.rules: KERNEL==\"ttyUSB0\", GROUP=\"dialout\", "
               "MODE=\"0660\"), then the user joins the dialout group."
            << "";
    }
    void permissionAdvice() {
        QFETCH(int, kind);
        QFETCH(QString, group);
        QFETCH(QString, hungarian);
        QFETCH(QString, english);
        QFETCH(QString, detailsHu);
        AccessAdvice advice;
        advice.kind = AccessKind(kind);
        advice.path = "/dev/ttyUSB0";
        advice.kernelName = "ttyUSB0";
        advice.owner = "root";
        advice.group = group.toStdString();
        advice.mode = 0600;
        advice.ruleGroup = "dialout";
        const CommError error = CommError::FromErrno(EACCES, "open", "/dev/ttyUSB0");
        QCOMPARE(PortOpenReason(error, advice), hungarian);
        const QString cell = AccessText(advice);
        if (!detailsHu.isEmpty())
            QCOMPARE(cell, detailsHu);
        QVERIFY(cell.startsWith(QStringLiteral("nincs jogosultság: ")));
        // Joining the administrators' group is never advised.
        QVERIFY(!cell.contains(QStringLiteral("usermod -aG root")));
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(PortOpenReason(error, advice), english);
        QVERIFY(AccessText(advice).startsWith(QStringLiteral("no permission: ")));
    }

    // List items are no reasons: a list item that reads like one is shown as it is.
    void listTextsAreNotReasons() {
        QCOMPARE(SystemText(QStringLiteral("not a regular file")),
                 QStringLiteral("nem közönséges fájl"));
        QCOMPARE(ListText("not a regular file"), QStringLiteral("not a regular file"));
        QCOMPARE(ListText("Széles (5 karakter)"), QStringLiteral("Széles (5 karakter)"));
        QVERIFY(installLanguage(UiLanguage::English));
        QCOMPARE(ListText("Széles (5 karakter)"), QStringLiteral("Wide (5 characters)"));
        QCOMPARE(ListText("9600"), QStringLiteral("9600"));
    }

    void clockCaptionIsOneTextWithTheLinkEscaped() {
        const QString caption = ClockInstructionCaption(QStringLiteral("Feltöltés"),
                                                        QStringLiteral("https://x.hu/?a=1&b=<%1>"));
        QVERIFY(caption.contains(QStringLiteral("és kattintson a \"Feltöltés\" gombra a teszt")));
        QVERIFY(caption.endsWith(
            QStringLiteral("talál a <a>https://x.hu/?a=1&amp;b=&lt;%1&gt;</a> oldalon.")));
        QVERIFY(caption.startsWith(
            QStringLiteral("Feltöltésre (az óra beállítására) csak a<b> kijelző indulása")));
        QCOMPARE(caption.count(QStringLiteral("<a>")), 1);
    }
};

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
