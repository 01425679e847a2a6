// The XDG file association of settings files: Exec quoting that survives blanks, quotes and
// other special characters, the default handler merged into mimeapps.list, the files written
// under the user's XDG folders, and the database tools run with argument lists.
#include "gui/DesktopIntegration.h"
#include "gui/WindowsFileAssociation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lx40;

namespace {

// Reads an Exec value back by the Desktop Entry rules: string escapes first, then the
// argument's quoting. Independent of the writer so that a round trip proves the quoting.
QStringList parseExec(const QString& value) {
    // The first pass undoes the string escapes alone, so that the second pass sees nothing but the
    // argument's quoting. For the path /a$HOME/x the entry holds two backslashes before the dollar
    // sign; this pass leaves one, and the second pass removes that one.
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has no partner and is kept as an ordinary character.
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            // Only s, n, t, r and the backslash itself form an escape. Before any other character
            // the backslash is kept, so the second pass can still read it as quoting.
            if (n == QLatin1Char('s'))
                unescaped += QLatin1Char(' ');
            else if (n == QLatin1Char('n'))
                unescaped += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                unescaped += QLatin1Char('\t');
            else if (n == QLatin1Char('r'))
                unescaped += QLatin1Char('\r');
            else if (n == QLatin1Char('\\'))
                unescaped += QLatin1Char('\\');
            else
                unescaped += QLatin1Char('\\') + QString(n);
        } else {
            unescaped += value[i];
        }
    }
    // The second pass splits at blanks, but only at those outside double quotes.
    QStringList args;
    QString current;
    bool quoted = false;
    // Set once a quote opens, so that a pair of quotes with nothing between them counts as an
    // empty argument and is not lost.
    bool any = false;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        if (quoted) {
            // Inside quotes a backslash takes the next character literally, whichever it is, so an
            // escaped quote does not end the argument.
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size()) {
                current += unescaped[++i];
            } else if (c == QLatin1Char('%') && i + 1 < unescaped.size() &&
                       unescaped[i + 1] == QLatin1Char('%')) {
                // A doubled percent sign stands for one. A single one falls through unchanged,
                // which is why the field code %f comes back as the text "%f".
                current += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(' ')) {
            // Several blanks in a row add no empty arguments, because an argument is taken only if
            // it has text or was quoted.
            if (any || !current.isEmpty())
                args << current;
            current.clear();
            any = false;
        } else if (c == QLatin1Char('%') && i + 1 < unescaped.size() &&
                   unescaped[i + 1] == QLatin1Char('%')) {
            current += c;
            ++i;
        } else {
            current += c;
        }
    }
    // The last argument has no blank after it and is taken here.
    if (any || !current.isEmpty())
        args << current;
    return args;
}

// A file that cannot be opened gives the same empty text as an empty file, so the tests' searches
// in it fail without a separate check.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Returns what follows the first "Exec=", which is 5 characters long. Without such a line the
// result is empty, parseExec makes no arguments of it, and the caller's comparison fails.
QString execLine(const QString& entry) {
    for (const QString& line : entry.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    return {};
}

} // namespace

// Qt Test pairs each function ending in _data with the test of the same name and runs that test
// once for each row. The tests that register the file type hand over XdgLocations inside a
// QTemporaryDir in place of the user's folders.
class TestDesktopIntegration : public QObject {
    Q_OBJECT
private slots:
    void execArgument_data();
    void execArgument();
    void execRoundTrip_data();
    void execRoundTrip();
    void entryPassesValidator();
    void mergeMimeApps_data();
    void mergeMimeApps();
    void registerWritesEveryFile();
    void unreadableMimeAppsIsLeftAlone();
    void realDatabasesKnowTheType();
    void windowsAssociationKeys_data();
    void windowsAssociationKeys();
};

// The expected values are the text as it stands in the entry, written as C++ literals, so each
// backslash there appears doubled here. The whole argument is in double quotes even when the path
// needs none.
void TestDesktopIntegration::execArgument_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "/usr/bin/LX40LED"
                           << "\"/usr/bin/LX40LED\"";
    QTest::newRow("blank") << "/opt/my tools/LX40LED"
                           << "\"/opt/my tools/LX40LED\"";
    // Two layers add up: quoting puts one backslash before the quote, then the string escape
    // doubles that backslash. The entry therefore holds two backslashes and the quote.
    QTest::newRow("double quote") << "/a\"b/LX40LED"
                                  << "\"/a\\\\\"b/LX40LED\"";
    QTest::newRow("dollar") << "/a$HOME/x"
                            << "\"/a\\\\$HOME/x\"";
    QTest::newRow("backtick") << "/a`id`/x"
                              << "\"/a\\\\`id\\\\`/x\"";
    // One backslash in the path becomes two by quoting and four by the string escape.
    QTest::newRow("backslash") << "/a\\b/x"
                               << "\"/a\\\\\\\\b/x\"";
    // A percent sign is doubled, not escaped with a backslash, as a single one would begin a field
    // code.
    QTest::newRow("percent") << "/50%/x"
                             << "\"/50%%/x\"";
    // Within double quotes a single quote has no meaning and stays as it is.
    QTest::newRow("single quote") << "/it's/x"
                                  << "\"/it's/x\"";
    // A raw line break would end the Exec line, so it is written as a backslash and the letter n.
    // Only the string escape applies here, hence a single backslash.
    QTest::newRow("newline") << "/a\nb/x"
                             << "\"/a\\nb/x\"";
}

void TestDesktopIntegration::execArgument() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(desktopExecArgument(path), expected);
}

// These paths mix several special characters, and their escaped form is not spelled out: only the
// path read back counts.
void TestDesktopIntegration::execRoundTrip_data() {
    QTest::addColumn<QString>("path");
    QTest::newRow("blanks and quotes") << "/home/j d/\"LX 40\"/it's/LX40LED";
    QTest::newRow("shell characters") << "/tmp/$(rm -rf x);`id`|&<>*?#~/LX40LED";
    QTest::newRow("backslashes") << "/tmp/a\\b\\\\c/LX40LED";
    // The path holds codes that look like the real %f after it. They must come back as part of the
    // first argument and must not be taken for field codes.
    QTest::newRow("percent codes") << "/tmp/%f %u %%/LX40LED";
    QTest::newRow("accents") << "/home/józsef/Letöltések/LX40LED";
}

void TestDesktopIntegration::execRoundTrip() {
    QFETCH(QString, path);
    // The entry has exactly two arguments: the quoted program path and the bare field code %f,
    // which the desktop replaces with the opened file.
    const QString exec = execLine(settingsDesktopEntry(path));
    QCOMPARE(parseExec(exec), QStringList({path, QStringLiteral("%f")}));
}

void TestDesktopIntegration::entryPassesValidator() {
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lx40led.desktop"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(settingsDesktopEntry(QStringLiteral("/opt/LX 40/\"new\"/LX40LED")).toUtf8());
    // Closing flushes the buffered text, so the validator, a separate process, reads the whole
    // entry.
    f.close();
    QProcess p;
    p.start(validator, {path});
    // Also false if the validator could not be started, so the exit code is looked at only after a
    // finished run.
    QVERIFY(p.waitForFinished(30000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardOutput().constData());
}

void TestDesktopIntegration::mergeMimeApps_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("expected");
    const QString m = QStringLiteral("application/x-lx40-settings");
    // With no list yet, both groups are created, the default handler first, with a blank line
    // between them.
    QTest::newRow("empty") << QString()
                           << "[Default Applications]\n" + m +
                                  "=lx40led.desktop;\n\n"
                                  "[Added Associations]\n" +
                                  m + "=lx40led.desktop;\n";
    // The new key goes to the end of its group, before the blank line that closes it. The missing
    // group is appended at the end of the file, and the unrelated group between them keeps its
    // place and content.
    QTest::newRow("other entries kept")
        << "[Default Applications]\ntext/plain=gedit.desktop;\n\n[Removed Associations]\n"
           "image/png=gimp.desktop;\n"
        << "[Default Applications]\ntext/plain=gedit.desktop;\n" + m +
               "=lx40led.desktop;\n\n[Removed Associations]\nimage/png=gimp.desktop;\n\n"
               "[Added Associations]\n" +
               m + "=lx40led.desktop;\n";
    // The two groups follow different rules. The default is replaced outright, while in the
    // associations our entry moves to the front, appears once, and the other handler stays behind
    // it: "old;lx40led" becomes "lx40led;old".
    QTest::newRow("replaces default, keeps other handlers")
        << "[Default Applications]\n" + m + "=old.desktop;\n[Added Associations]\n" + m +
               "=old.desktop;lx40led.desktop;\n"
        << "[Default Applications]\n" + m + "=lx40led.desktop;\n[Added Associations]\n" + m +
               "=lx40led.desktop;old.desktop;\n";
    // Carriage returns are accepted on reading, but the result has plain line feeds throughout.
    QTest::newRow("CR LF read") << "[Default Applications]\r\ntext/plain=a.desktop;\r\n"
                                << "[Default Applications]\ntext/plain=a.desktop;\n" + m +
                                       "=lx40led.desktop;\n\n[Added Associations]\n" + m +
                                       "=lx40led.desktop;\n";
}

void TestDesktopIntegration::mergeMimeApps() {
    QFETCH(QString, existing);
    QFETCH(QString, expected);
    QCOMPARE(mergeMimeAppsList(existing, QString::fromLatin1(kSettingsMimeType),
                               QString::fromLatin1(kSettingsDesktopId)),
             expected);
}

void TestDesktopIntegration::registerWritesEveryFile() {
    QTemporaryDir dir;
    // The blanks in the folder names show that each path reaches the tools as one argument,
    // without being split.
    const XdgLocations where{dir.filePath(QStringLiteral("data home")),
                             dir.filePath(QStringLiteral("config home"))};
    QList<QStringList> runs;
    // Both outside dependencies are replaced: the first function records each command, the program
    // followed by its arguments, and reports exit code 0; the second pretends that every tool is
    // installed under /fake/bin.
    DesktopIntegration desktop(
        where,
        [&](const QString& program, const QStringList& args) {
            runs << (QStringList{program} + args);
            return 0;
        },
        [](const QString& name) { return QStringLiteral("/fake/bin/") + name; });
    // The size matches the 64x64 icon folder that is checked below.
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    const QString exe = QStringLiteral("/opt/LX 40 \"tools\"/LX40LED");

    const DesktopResult result = desktop.registerSettingsFileType(exe, icon);

    QVERIFY2(result.ok, qPrintable(result.failures.join(QLatin1Char('\n'))));
    const QString xml = readText(where.dataHome + QStringLiteral("/mime/packages/lx40led.xml"));
    QVERIFY(xml.contains(QStringLiteral("<glob pattern=\"*.lx4\"/>")));
    QVERIFY(xml.contains(QStringLiteral("<comment>LX40 Settings file</comment>")));
    const QString entry =
        readText(where.dataHome + QStringLiteral("/applications/lx40led.desktop"));
    QCOMPARE(parseExec(execLine(entry)), QStringList({exe, QStringLiteral("%f")}));
    QVERIFY(entry.contains(QStringLiteral("MimeType=application/x-lx40-settings;")));
    QVERIFY(
        QFile::exists(where.dataHome + QStringLiteral("/icons/hicolor/64x64/apps/lx40led.png")));
    QVERIFY(readText(where.configHome + QStringLiteral("/mimeapps.list"))
                .contains(QStringLiteral("application/x-lx40-settings=lx40led.desktop;")));
    // The size is checked first, as QCOMPARE leaves the test on failure and the indexing below
    // needs two entries. The order counts too: the MIME database, then the desktop database.
    QCOMPARE(runs.size(), 2);
    // The tool is given the mime folder itself, not the packages folder below it that holds the
    // XML file.
    QCOMPARE(runs[0], QStringList({QStringLiteral("/fake/bin/update-mime-database"),
                                   where.dataHome + QStringLiteral("/mime")}));
    QCOMPARE(runs[1], QStringList({QStringLiteral("/fake/bin/update-desktop-database"),
                                   where.dataHome + QStringLiteral("/applications")}));
}

void TestDesktopIntegration::unreadableMimeAppsIsLeftAlone() {
    QTemporaryDir dir;
    const XdgLocations where{dir.filePath(QStringLiteral("data")),
                             dir.filePath(QStringLiteral("config"))};
    // A folder where the list should be: it can be neither read nor replaced.
    QVERIFY(QDir().mkpath(where.configHome + QStringLiteral("/mimeapps.list")));
    // The lookup finds no tool here, so no database update can hide or cause the result looked
    // for; the failure on the list must be reported by name.
    DesktopIntegration desktop(
        where, [](const QString&, const QStringList&) { return 0; },
        [](const QString&) { return QString(); });
    const DesktopResult result = desktop.registerSettingsFileType(QStringLiteral("/x/LX40LED"), {});
    QVERIFY(!result.ok);
    QVERIFY(result.failures.join(QLatin1Char(' ')).contains(QStringLiteral("mimeapps.list")));
    // Still a folder: the failed write has not put a file in its place.
    QVERIFY(QFileInfo(where.configHome + QStringLiteral("/mimeapps.list")).isDir());
    // The other files were still written.
    QVERIFY(QFile::exists(where.dataHome + QStringLiteral("/applications/lx40led.desktop")));
}

void TestDesktopIntegration::realDatabasesKnowTheType() {
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
        QSKIP("update-mime-database is not installed");
    QTemporaryDir dir;
    const XdgLocations where{dir.filePath(QStringLiteral("data")),
                             dir.filePath(QStringLiteral("config"))};
    // Without the two functions the object uses its own way to find and run the tools, so this
    // needs them installed. The null image means that no icon is given.
    DesktopIntegration desktop(where);
    const DesktopResult result =
        desktop.registerSettingsFileType(QStringLiteral("/opt/a b/LX40LED"), {});
    QVERIFY2(result.ok && result.failures.isEmpty(),
             qPrintable(result.failures.join(QLatin1Char('\n'))));
    // The tool generates globs2 from the XML package. Its lines read weight:type:pattern, and the
    // weight is left out of the comparison.
    const QString globs = readText(where.dataHome + QStringLiteral("/mime/globs2"));
    QVERIFY2(globs.contains(QStringLiteral("application/x-lx40-settings:*.lx4")),
             qPrintable(globs));
}

void TestDesktopIntegration::windowsAssociationKeys_data() {
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("native");
    // Qt gives paths with forward slashes, while the registry values need backslashes.
    QTest::newRow("Qt's separators") << QStringLiteral("C:/Program Files/LX40/LX40LED.exe")
                                     << QStringLiteral("C:\\Program Files\\LX40\\LX40LED.exe");
    QTest::newRow("native already") << QStringLiteral("D:\\tools\\LX40LED.exe")
                                    << QStringLiteral("D:\\tools\\LX40LED.exe");
}

void TestDesktopIntegration::windowsAssociationKeys() {
    QFETCH(QString, executable);
    QFETCH(QString, native);
    // Only the returned list is examined; the test reads nothing from the registry, so it does not
    // need Windows.
    const QList<RegistryDefault> keys = windowsFileAssociation(executable);
    QCOMPARE(keys.size(), 4);
    // In the order they are written, each as its default value.
    QCOMPARE(keys[0].key, QStringLiteral("Software\\Classes\\.lx4"));
    // This value names the class key under which the other three entries stand, so the two
    // spellings must agree.
    QCOMPARE(keys[0].value, QStringLiteral("LX40File"));
    QCOMPARE(keys[1].key, QStringLiteral("Software\\Classes\\LX40File"));
    QCOMPARE(keys[1].value, QStringLiteral("LX40 beállításfájl"));
    QCOMPARE(keys[2].key, QStringLiteral("Software\\Classes\\LX40File\\DefaultIcon"));
    // The icon value is the bare path, without quotes.
    QCOMPARE(keys[2].value, native);
    QCOMPARE(keys[3].key, QStringLiteral("Software\\Classes\\LX40File\\shell\\open\\command"));
    // Both parts are quoted, because a path such as C:\Program Files\LX40\LX40LED.exe would
    // otherwise be split at its blank. Windows puts the opened file in place of %1.
    QCOMPARE(keys[3].value, QLatin1Char('"') + native + QStringLiteral("\" \"%1\""));
}

// No GUI application is created; QImage, unlike QPixmap, works without one.
QTEST_GUILESS_MAIN(TestDesktopIntegration)
#include "tst_desktopintegration.moc"
