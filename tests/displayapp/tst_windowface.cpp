// The windows' face everywhere: started as every window program starts (runWindowProgram), the
// display window and a notice's message box, which inherits no font from its window, draw in
// windowFace().
#include "displayapp/DisplayWindow.h"
#include "gui/FontFaces.h"
#include "gui/Notices.h"
#include "gui/ProgramStart.h"

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace lx40;

class TestWindowFace : public QObject {
    Q_OBJECT
private slots:
    void displayWindowAndMessageBoxUseTheWindowFace();
};

void TestWindowFace::displayWindowAndMessageBoxUseTheWindowFace() {
    const QString face = windowFace();
    DisplayWindow window{DisplayWindow::Options{}};
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.font().family(), face);
    QCOMPARE(QFontInfo(window.font()).family(), face);
    const auto* log = window.findChild<QPlainTextEdit*>(QStringLiteral("log"));
    QVERIFY(log);
    for (const QWidget* child : window.findChildren<QWidget*>()) {
        if (child == log || log->isAncestorOf(child)) // the packet log: a fixed-width face
            continue;
        QVERIFY2(child->font().family() == face, qPrintable(child->objectName()));
    }

    // The box is looked for while it is open and closed from here.
    QString boxFace;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            boxFace = box->font().family();
            box->accept();
        }
    });
    poll.start(10);
    MessageBoxNoticeProvider().showNotice(&window, QStringLiteral("Próba"), QStringLiteral("ok"));
    QCOMPARE(boxFace, face);
}

int main(int argc, char** argv) {
    const WindowProgram program{{"tst_windowface", "", "the windows' face", {}},
                                QStringLiteral("lx40-display"), ""};
    return runWindowProgram(argc, argv, program, [argc, argv](const QStringList&) {
        TestWindowFace test;
        return QTest::qExec(&test, argc, argv);
    });
}

#include "tst_windowface.moc"
