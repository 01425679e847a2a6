// Where the user guide is found from a program's folder: the installed tree, the build tree and
// a folder "guide" beside the program (the Windows installer and zip), in that order, in the
// language asked for; nothing where none of them holds the page.
#include "gui/LocalPageOpener.h"
#include "gui/Notices.h"
#include "gui/UserGuide.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace lx40;

class TestUserGuide : public QObject {
    Q_OBJECT

private slots:
    void foundBesideTheProgram_data();
    void foundBesideTheProgram();
    void guideTheDesktopCannotOpenIsNamed_data();
    void guideTheDesktopCannotOpenIsNamed();
    void launcherThatFailsAfterItStartedIsReported_data();
    void launcherThatFailsAfterItStartedIsReported();
};

namespace {

class NoticeRecorder : public NoticeProvider {
public:
    void showNotice(QWidget*, const QString& text, const QString&) override { texts << text; }
    QStringList texts;
};

} // namespace

void TestUserGuide::guideTheDesktopCannotOpenIsNamed_data() {
    QTest::addColumn<bool>("english");
    QTest::addColumn<bool>("opens"); // the desktop takes the page
    QTest::addColumn<QString>("sentence");
    QTest::newRow("hu") << false << false
                        << "A felhasználói kézikönyvet nem sikerült megnyitni";
    QTest::newRow("en") << true << false << "The user guide could not be opened";
    QTest::newRow("opened") << false << true << QString();
}

void TestUserGuide::guideTheDesktopCannotOpenIsNamed() {
    QFETCH(bool, english);
    QFETCH(bool, opens);
    QFETCH(QString, sentence);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QDir root(tree.path());
    const QString page = QStringLiteral("LX40/guide/%1/index.html").arg(english ? "en" : "hu");
    QVERIFY(root.mkpath(QFileInfo(root.filePath(page)).path()));
    QFile file(root.filePath(page));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString previousDir = setUserGuideProgramDir(root.filePath(QStringLiteral("LX40")));
    installLanguage(english ? UiLanguage::English : UiLanguage::Hungarian);
    NoticeRecorder notices;
    QList<QUrl> asked;
    {
        ScopedNoticeProvider scoped(&notices);
        // No browser, or a launcher that failed: the desktop says it could not.
        openUserGuide(nullptr, [&](const QUrl& url) {
            asked << url;
            return opens;
        });
    }
    installLanguage(UiLanguage::Hungarian);
    setUserGuideProgramDir(previousDir);

    const QString canonical = QFileInfo(root.filePath(page)).canonicalFilePath();
    QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(canonical)});
    if (opens) {
        QVERIFY(notices.texts.isEmpty());
        return;
    }
    QCOMPARE(notices.texts.size(), 1);
    QVERIFY2(notices.texts[0].startsWith(sentence), qPrintable(notices.texts[0]));
    // Where the page is, on a line of its own, so it can be copied into a browser.
    QVERIFY2(notices.texts[0].contains(QLatin1Char('\n') + QDir::toNativeSeparators(canonical) +
                                       QLatin1Char('\n')),
             qPrintable(notices.texts[0]));
}

void TestUserGuide::foundBesideTheProgram_data() {
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QStringList>("pages"); // relative to the tree's root
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("found");     // relative to the tree's root; empty: none

    QTest::newRow("installed") << "usr/bin"
                               << QStringList{"usr/share/lx40/guide/hu/index.html"} << false
                               << "usr/share/lx40/guide/hu/index.html";
    QTest::newRow("build tree") << "build/src/settingsapp"
                                << QStringList{"build/guide/hu/index.html",
                                               "build/guide/en/index.html"}
                                << true << "build/guide/en/index.html";
    QTest::newRow("beside the program (Windows)")
        << "LX40" << QStringList{"LX40/guide/en/index.html"} << true
        << "LX40/guide/en/index.html";
    QTest::newRow("installed before a copy beside it")
        << "usr/bin"
        << QStringList{"usr/bin/guide/hu/index.html", "usr/share/lx40/guide/hu/index.html"}
        << false << "usr/share/lx40/guide/hu/index.html";
    QTest::newRow("only the other language") << "LX40" << QStringList{"LX40/guide/hu/index.html"}
                                             << true << QString();
    QTest::newRow("a folder named like the page")
        << "LX40" << QStringList{"LX40/guide/hu/index.html/"} << false << QString();
    QTest::newRow("none") << "usr/bin" << QStringList{} << false << QString();
}

void TestUserGuide::foundBesideTheProgram() {
    QFETCH(QString, programDir);
    QFETCH(QStringList, pages);
    QFETCH(bool, english);
    QFETCH(QString, found);
    QTemporaryDir tree;
    QVERIFY(tree.isValid());
    const QDir root(tree.path());
    QVERIFY(root.mkpath(programDir));
    for (const QString& page : pages) {
        if (page.endsWith(QLatin1Char('/'))) {
            QVERIFY(root.mkpath(page));
            continue;
        }
        QVERIFY(root.mkpath(QFileInfo(root.filePath(page)).path()));
        QFile file(root.filePath(page));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const UiLanguage language = english ? UiLanguage::English : UiLanguage::Hungarian;
    const QString result = userGuideFile(language, root.filePath(programDir));
    QCOMPARE(result, found.isEmpty() ? QString()
                                     : QFileInfo(root.filePath(found)).canonicalFilePath());
    // The places a notice names are those looked in, whatever was found.
    const QStringList places = userGuidePlaces(language, root.filePath(programDir));
    QCOMPARE(places.size(), 3);
    if (!found.isEmpty())
        QVERIFY(places.contains(QDir::cleanPath(root.filePath(found))));
}

void TestUserGuide::launcherThatFailsAfterItStartedIsReported_data() {
    QTest::addColumn<QString>("launcher");
    QTest::addColumn<bool>("reported");
    // xdg-open with no browser or handler exits non-zero after it looked: "false" stands for it.
    QTest::newRow("exits with a failure") << QStandardPaths::findExecutable("false") << true;
    QTest::newRow("not installed") << QStringLiteral("/nonexistent/xdg-open") << true;
    QTest::newRow("opens") << QStandardPaths::findExecutable("true") << false;
}

void TestUserGuide::launcherThatFailsAfterItStartedIsReported() {
    QFETCH(QString, launcher);
    QFETCH(bool, reported);
    QList<QUrl> failed;
    LocalPageOpener opener([&](const QUrl& url) { failed << url; }, launcher);
    const QUrl page = QUrl::fromLocalFile(QStringLiteral("/tmp/guide/hu/index.html"));
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    // The desktop's answer comes at once; the launcher's failure only when it has ended.
    QVERIFY(QDesktopServices::openUrl(page));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (reported)
        QTRY_COMPARE(failed, QList<QUrl>{page});
    else
        QTest::qWait(300);
    QCOMPARE(failed.isEmpty(), !reported);
}

QTEST_MAIN(TestUserGuide)
#include "tst_userguide.moc"
