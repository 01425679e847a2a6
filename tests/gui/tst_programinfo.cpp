// --help and --version of the window programs: answered on the terminal before Qt starts, with
// or without a display, exit status 0; other arguments keep their meaning.
#include "gui/ProgramInfo.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Checks the answers to the information options at two levels. First AnswerInformationOption is
// called in this process with the usage below and writes to a temporary file, which is read back
// and compared. Then the built programs are started as child processes in an environment without a
// display, where exit status, output and error text are compared. The usage text is fixed here, so
// the expected lines depend on this constant and not on a real program.
const lx40::ProgramUsage kUsage{"LX40LED",
                                "[--lang en] [FILE.lx4]",
                                "The settings tool.",
                                {{"--lang en", "show the window in English"}}};

// What AnswerInformationOption wrote for `arguments`, and its result.
std::pair<std::optional<int>, std::string> answer(const QStringList& arguments) {
    std::vector<std::string> args;
    for (const QString& a : arguments)
        args.push_back(a.toStdString());
    // The function writes to a C stream, so a temporary file stands in for the terminal; it
    // disappears when it is closed.
    std::FILE* out = std::tmpfile();
    const std::optional<int> result = lx40::AnswerInformationOption(args, kUsage, out);
    // Back to the start, and also required between writing to a stream and reading from it.
    std::rewind(out);
    std::string text;
    char buf[512];
    // Reads until fread returns 0. A text of 1300 bytes comes as 512, 512 and 276.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
        text.append(buf, n);
    std::fclose(out);
    return {result, text};
}

// An environment without any display: the programs must not need one to answer.
QProcessEnvironment withoutDisplay() {
    // Starts from the real environment, since the programs and bash may still need its search
    // paths. The platform setting goes too, because a value such as offscreen would let a window
    // open without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

struct Run {
    // Stays -1 if the program did not start, did not finish in time or crashed, so it cannot be
    // taken for a real exit status.
    int exitCode = -1;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    Run r;
    if (!p.waitForFinished(30000)) {
        p.kill();
        // Waits until the killed process is really gone, so that the QProcess is not destroyed
        // while it still runs.
        p.waitForFinished();
        return r;
    }
    // The exit code means something only after a normal exit.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

class TestProgramInfo : public QObject {
    Q_OBJECT
private slots:
    void options_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer"); // "help", "version" or "" (none)
        QTest::newRow("--help") << QStringList{"--help"} << "help";
        QTest::newRow("-h") << QStringList{"-h"} << "help";
        QTest::newRow("--version") << QStringList{"--version"} << "version";
        QTest::newRow("after --lang") << QStringList{"--lang", "en", "--help"} << "help";
        QTest::newRow("after a file") << QStringList{"a.lx4", "--version"} << "version";
        QTest::newRow("a file") << QStringList{"a.lx4"} << "";
        QTest::newRow("nothing") << QStringList{} << "";
        // What follows a bare -- is a file name, even if it looks like an option.
        QTest::newRow("a file named --help after --") << QStringList{"--", "--help"} << "";
        QTest::newRow("no abbreviation") << QStringList{"--hel"} << "";
    }
    void options() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer);
        // The column variable of the same name hides the function, hence the leading colons.
        const auto [result, text] = ::answer(arguments);
        if (answer.isEmpty()) {
            // Tests for a missing result, not for 0: an empty optional means that the program
            // should go on, while 0 is an exit status.
            QVERIFY(!result);
            QVERIFY(text.empty());
            return;
        }
        QCOMPARE(result, std::optional<int>(0));
        if (answer == QLatin1String("help")) {
            // Searching backwards from position 0 can match only at the start, so nothing may come
            // before the usage line.
            QVERIFY(text.rfind("Usage: LX40LED [--lang en] [FILE.lx4]\n", 0) == 0);
            QVERIFY(text.find("--lang en") != std::string::npos);
            QVERIFY(text.find("--version") != std::string::npos);
        } else {
            QCOMPARE(QString::fromStdString(text),
                     QStringLiteral("LX40LED " LX40_VERSION "\n"));
        }
    }

    // The built programs themselves, without a display.
    void programs_data() {
        QTest::addColumn<QString>("program");
        // The build passes the program paths in one string separated by bars; a trailing bar gives
        // no empty row.
        const QStringList programs =
            QString::fromUtf8(LX40_WINDOW_PROGRAMS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (const QString& p : programs)
            QTest::newRow(qPrintable(QFileInfo(p).fileName())) << p;
    }
    void programs() {
        QFETCH(QString, program);
        // The expected name is that of the file, so a program that prints another name than its
        // own fails.
        const QString name = QFileInfo(program).fileName();
        const Run help = run(program, {QStringLiteral("--help")}, withoutDisplay());
        QCOMPARE(help.exitCode, 0);
        QVERIFY2(help.out.startsWith(QStringLiteral("Usage: ") + name), qPrintable(help.out));
        QVERIFY(help.err.isEmpty());
        const Run version = run(program, {QStringLiteral("--version")}, withoutDisplay());
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, name + QStringLiteral(" " LX40_VERSION "\n"));
        // Through the start script too, which asks for a display only when a window is wanted.
        const Run script = run(QStringLiteral("bash"),
                               {QStringLiteral(LX40_SOURCE_DIR "/scripts/start-window.sh"),
                                program, QStringLiteral("--help")},
                               withoutDisplay());
        QCOMPARE(script.exitCode, 0);
        QVERIFY(script.out.startsWith(QStringLiteral("Usage: ") + name));
        // Without those options and without a display: the plain message, exit 1.
        const Run window = run(program, {}, withoutDisplay());
        QCOMPARE(window.exitCode, 1);
        QVERIFY2(window.err.contains(QStringLiteral("no display is available")),
                 qPrintable(window.err));
        // This program's message must point to the monitor command and not to the upload command.
        if (name == QLatin1String("lx40-display")) {
            QVERIFY2(window.err.contains(QStringLiteral("lx40 monitor --pty")), qPrintable(window.err));
            QVERIFY(!window.err.contains(QStringLiteral("lx40 upload")));
        }
    }
};

// The windows belong to the child processes, so a core application is enough and the test itself
// needs no display.
QTEST_GUILESS_MAIN(TestProgramInfo)
#include "tst_programinfo.moc"
