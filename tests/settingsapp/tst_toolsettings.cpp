// The tool settings file: where it lives, the window place rules, and the dialog folders.
#include "settingsapp/ToolSettingsFile.h"
#include "settingsapp/WindowPlacement.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lx40;

// Runs table-driven checks on choosing the settings file, recognising folders below given roots,
// reading a stored window place and keeping a window on the screens, then one round trip through a
// real ini file. A slot ending in _data fills the rows, and QTest calls the slot of the same name
// once per row. No members are kept; what outlasts a row is the process environment that the path
// test sets. The screen rules work on plain rectangles, so no GUI application is needed.
class TestToolSettings : public QObject {
    Q_OBJECT
private slots:
    void locate_data();
    void locate();
    void installedProgramsFolders_data();
    void installedProgramsFolders();
    void parse_data();
    void parse();
    void keepOnScreens_data();
    void keepOnScreens();
    void foldersEndWithSlashAndKeepOtherSections();
};

// The rows fix the order of precedence: the environment's path first, then the program folder,
// then the user's config folder. Being among installed programs rules the program folder out even
// when it is writable and already holds a file.
void TestToolSettings::locate_data() {
    QTest::addColumn<QString>("override");
    QTest::addColumn<bool>("exeFolderExists");
    QTest::addColumn<bool>("fileBesideExe");
    QTest::addColumn<bool>("installed"); // the program folder is one of installed programs
    QTest::addColumn<QString>("expected"); // relative to the temporary folder
    const QString user = QStringLiteral("config/lx40led/lx40led.ini");
    QTest::newRow("environment wins") << "elsewhere/my.ini" << true << true << false << "elsewhere/my.ini";
    QTest::newRow("writable program folder") << "" << true << false << false << "bin/lx40led.ini";
    QTest::newRow("file beside the program") << "" << true << true << false << "bin/lx40led.ini";
    QTest::newRow("neither: XDG config") << "" << false << false << false << user;
    QTest::newRow("installed programs' folder, writable") << "" << true << false << true << user;
    QTest::newRow("installed, a stale file beside") << "" << true << true << true << user;
}

void TestToolSettings::locate() {
    QFETCH(QString, override);
    QFETCH(bool, exeFolderExists);
    QFETCH(bool, fileBesideExe);
    QFETCH(bool, installed);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    // A program folder that does not exist cannot be written.
    if (exeFolderExists || fileBesideExe)
        QDir().mkpath(bin);
    if (fileBesideExe) {
        QFile f(bin + QStringLiteral("/lx40led.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Points the config folder into the temporary one, so the fallback rows can be compared with a
    // path below it and the real user settings stay untouched.
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    if (override.isEmpty())
        qunsetenv("LX40LED_INI");
    else
        qputenv("LX40LED_INI", dir.filePath(override).toLocal8Bit());
    const QString exeFolder = exeFolderExists ? bin : dir.filePath(QStringLiteral("nowhere"));
    // The temporary folder itself is the root and bin lies below it, so the match must work for
    // subfolders and for the platform's own separators.
    const QStringList programs = installed ? QStringList{QDir::toNativeSeparators(dir.path())}
                                           : QStringList{};
    const QString found = ToolSettingsFile::locate(exeFolder, programs);
    QCOMPARE(found, dir.filePath(expected));
    qunsetenv("LX40LED_INI");
}

void TestToolSettings::installedProgramsFolders_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("inside"); // in one of the two Program Files folders
    QTest::newRow("the folder itself") << "C:/Program Files" << true;
    QTest::newRow("below, other separators and case") << "c:\\program files\\LX40" << true;
    QTest::newRow("below the second") << "C:/Program Files (x86)/LX40/bin" << true;
    // A bare prefix test would accept this one; the match has to end at a separator.
    QTest::newRow("a name that only begins alike") << "C:/Program Files2/LX40" << false;
    QTest::newRow("the user's folder") << "C:/Users/Kovács/Asztal/LX40 eszközök" << false;
    QTest::newRow("no folder") << "" << false;
}

void TestToolSettings::installedProgramsFolders() {
    QFETCH(QString, folder);
    QFETCH(bool, inside);
    // One root comes without and one with a closing backslash; both forms must match.
    const QStringList roots = {QStringLiteral("C:\\Program Files"),
                               QStringLiteral("C:\\Program Files (x86)\\")};
    QCOMPARE(isInFolders(folder, roots), inside);
}

void TestToolSettings::parse_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QRect>("expected"); // applied to the designed place 981x605 at (348,157)
    // The stored order is width;height;top;left, while QRect takes left, top, width, height: 157
    // is the top and 348 the left.
    QTest::newRow("all four") << "981;605;157;348" << QRect(348, 157, 981, 605);
    QTest::newRow("two") << "800;600" << QRect(348, 157, 800, 600);
    QTest::newRow("signs") << "+800;600;-20;-30" << QRect(-30, -20, 800, 600);
    // The first unreadable part ends the reading: 800 becomes the width, and the two 1s are not
    // taken as top and left, so the designed 605 and (348,157) remain.
    QTest::newRow("empty part stops") << "800;;1;1" << QRect(348, 157, 800, 605);
    QTest::newRow("hex is no decimal") << "0x300;600" << QRect(348, 157, 981, 605);
    QTest::newRow("trailing blank stops") << "800 ;600" << QRect(348, 157, 981, 605);
    QTest::newRow("too large") << "99999999999;600" << QRect(348, 157, 981, 605);
    QTest::newRow("empty") << "" << QRect(348, 157, 981, 605);
}

void TestToolSettings::parse() {
    QFETCH(QString, value);
    QFETCH(QRect, expected);
    QCOMPARE(applyFormPos(QRect(348, 157, 981, 605), parseFormPos(value)), expected);
}

void TestToolSettings::keepOnScreens_data() {
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("on the first screen") << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    QTest::newRow("on the second screen")
        << QRect(2000, 100, 800, 600) << QRect(2000, 100, 800, 600);
    QTest::newRow("title bar just reachable")
        << QRect(-700, -30, 800, 600) << QRect(-700, -30, 800, 600);
    // Rows 0 to 299 of the first screen are covered, but the window's top is above it, so the
    // window is centred there: (1920-800)/2 = 560 and (1080-600)/2 = 240.
    QTest::newRow("only the lower part shows: title unreachable")
        << QRect(100, -300, 800, 600) << QRect(560, 240, 800, 600);
    QTest::newRow("far away") << QRect(-9000, -9000, 800, 600) << QRect(560, 240, 800, 600);
    QTest::newRow("too big for the screen")
        << QRect(9000, 9000, 3000, 2000) << QRect(0, 0, 1920, 1080);
}

void TestToolSettings::keepOnScreens() {
    QFETCH(QRect, window);
    QFETCH(QRect, expected);
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    QCOMPARE(lx40::keepOnScreens(window, screens, 54), expected);
}

// Writes three kinds of entries through one object and reads them back after the last write, so a
// write that dropped the others' entries would show.
void TestToolSettings::foldersEndWithSlashAndKeepOtherSections() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/lx40led.ini"));
    ToolSettingsFile tool(path);
    QCOMPARE(tool.dialogFolder(ToolSettingsFile::kLastOpenDir, QStringLiteral("/fallback/")),
             QStringLiteral("/fallback/"));
    // Takes a file's path but stores its folder. The test never makes sub, so this first write has
    // to create it.
    QVERIFY(tool.writeDialogFolderOf(ToolSettingsFile::kLastOpenDir,
                                     QStringLiteral("/data/my files/a.lx4")).ok());
    QVERIFY(tool.writeFormPos(QRect(1, 2, 800, 600)).ok());
    QVERIFY(tool.saveSettings(DisplaySettings{}).ok());
    QCOMPARE(tool.dialogFolder(ToolSettingsFile::kLastOpenDir, QString()),
             QStringLiteral("/data/my files/"));
    QCOMPARE(tool.formPos().value_or(QString()), QStringLiteral("800;600;2;1"));
    QCOMPARE(tool.loadSettings(std::nullopt), DisplaySettings{});
    // A file that does not exist gives no value at all, not an empty text.
    QVERIFY(!ToolSettingsFile(dir.filePath(QStringLiteral("no such/x.ini"))).formPos());
}

QTEST_GUILESS_MAIN(TestToolSettings)
#include "tst_toolsettings.moc"
