// The Qt hooks of the upload sequence: balanced wait cursor, the buttons, notices through the
// provider, and the Alt key (not held in a test).
#include "gui/Notices.h"
#include "gui/QtUploadHooks.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cerrno>

using namespace lx40;

namespace {
class Recorder : public NoticeProvider {
public:
    void showNotice(QWidget* parent, const QString& text, const QString& reason) override {
        seen << text + QLatin1Char('|') + reason;
        parents << parent;
    }
    QStringList seen;
    QList<QWidget*> parents;
};
} // namespace

class TestQtUploadHooks : public QObject {
    Q_OBJECT
private slots:
    void cursorIsBalanced();
    void buttonsFollow();
    void noticeGoesToTheProvider();
    void altIsNotHeld();
};

void TestQtUploadHooks::cursorIsBalanced() {
    QWidget window;
    {
        QtUploadHooks hooks(&window, {});
        hooks.SetBusyCursor(true);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        hooks.SetBusyCursor(false);
        QVERIFY(!QApplication::overrideCursor());
        hooks.SetBusyCursor(false); // one too many changes nothing
        QVERIFY(!QApplication::overrideCursor());
        hooks.SetBusyCursor(true);
        hooks.SetBusyCursor(true);
    }
    // Left on by the sequence: the hooks take it back.
    QVERIFY(!QApplication::overrideCursor());
}

void TestQtUploadHooks::buttonsFollow() {
    QWidget window;
    auto* a = new QPushButton(&window);
    auto* b = new QPushButton(&window);
    QtUploadHooks hooks(&window, {a, b});
    hooks.SetButtonsEnabled(false);
    QVERIFY(!a->isEnabled() && !b->isEnabled());
    delete b; // a button that is gone is skipped
    hooks.SetButtonsEnabled(true);
    QVERIFY(a->isEnabled());
}

void TestQtUploadHooks::noticeGoesToTheProvider() {
    QWidget window;
    Recorder recorder;
    ScopedNoticeProvider scope(&recorder);
    QtUploadHooks hooks(&window, {});
    hooks.ShowOpenFailure(CommError::FromErrno(ENOENT, "open", "/dev/ttyS9"));
    QCOMPARE(recorder.seen,
             QStringList({"A soros port nem nyitaható meg !|/dev/ttyS9: az eszköz nem létezik (a "
                          "port nincs a gépben, vagy az átalakító nincs csatlakoztatva)."}));
    QCOMPARE(recorder.parents, QList<QWidget*>({&window}));
}

void TestQtUploadHooks::altIsNotHeld() {
    QWidget window;
    QtUploadHooks hooks(&window, {});
    QVERIFY(!hooks.IsAltHeld());
}

QTEST_MAIN(TestQtUploadHooks)
#include "tst_qtuploadhooks.moc"
