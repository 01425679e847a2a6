// Where the user guide is found from a program's folder: the installed tree, the build tree and
// a folder "guide" beside the program (the Windows installer and zip), in that order, in the
// language asked for; nothing where none of them holds the page.
#include "gui/UserGuide.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lx40;

class TestUserGuide : public QObject {
    Q_OBJECT

private slots:
    void foundBesideTheProgram_data();
    void foundBesideTheProgram();
};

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

QTEST_MAIN(TestUserGuide)
#include "tst_userguide.moc"
