// The windows' and links' faces are faces Qt draws as themselves.
#include "gui/FontFaces.h"

#include <QApplication>
#include <QFontInfo>
#include <QTest>

using namespace lx40;

class TestFontFaces : public QObject {
    Q_OBJECT
private slots:
    void drawnAsItself_data();
    void drawnAsItself();
    void chosenFacesAreDrawnAsThemselves();
};

void TestFontFaces::drawnAsItself_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("expected");
    // This row and the next need DejaVu Sans installed on the machine that runs the tests.
    QTest::newRow("installed") << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans");
    // The name comes back as it was asked for, not in the installed spelling.
    QTest::newRow("other case") << QStringLiteral("dejavu sans") << QStringLiteral("dejavu sans");
    // An empty result means that Qt would draw the text with some other face.
    QTest::newRow("not installed") << QStringLiteral("No Such Face 7") << QString();
    // A generic name the font list holds, drawn with another face.
    QTest::newRow("generic name") << QStringLiteral("Sans Serif") << QString();
    QTest::newRow("none") << QString() << QString();
}

void TestFontFaces::drawnAsItself() {
    QFETCH(QString, family);
    QFETCH(QString, expected);
    // The qualifier is needed: the test method of the same name hides the free function.
    QCOMPARE(lx40::drawnAsItself(family), expected);
}

void TestFontFaces::chosenFacesAreDrawnAsThemselves() {
    for (const QString& face : {windowFace(), linkFace()}) {
        QVERIFY(!face.isEmpty());
        // Compared in lower case, since the chosen name may differ from the installed one in case
        // alone.
        QCOMPARE(QFontInfo(QFont(face)).family().toLower(), face.toLower());
    }
}

QTEST_MAIN(TestFontFaces)
#include "tst_fontfaces.moc"
