// The settings tool's message box and file dialogs: what they show, and that tests can put
// recorders in their place.
#include "gui/DialogProvider.h"
#include "gui/Notices.h"
#include "gui/PortDetailsView.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace lx40;

namespace {

// Checks the notices, file dialogs and port table as the user sees them. A modal dialog blocks the
// call that opens it, so whenModal is armed first and inspects and closes the dialog from a timer
// inside that call. Recorder stands in for the message box, which shows that ShowNotice goes
// through a replaceable provider. The port table is fed with rows written by hand, and detection
// is tested apart from it on a fixture tree chosen through the environment.
class Recorder : public NoticeProvider {
public:
    void showNotice(QWidget*, const QString& text, const QString& reason) override {
        // The separator keeps text and reason apart, so a notice without a reason still shows as
        // c| and not as c.
        seen << text + QLatin1Char('|') + reason;
    }
    QStringList seen;
};

// Runs `check` on the first modal widget of type T once it is up, then closes it.
template <typename T, typename F> void whenModal(F check) {
    // Polls every 10 milliseconds. The ticks are delivered by the event loop that the modal dialog
    // runs, so this must be called before the dialog opens.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, check] {
        // While no dialog is up, or one of another type is, the cast gives null and the next tick
        // tries again.
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the check, so no later tick can run it twice. The timer is deleted
            // later because this code still runs inside its own signal.
            timer->stop();
            timer->deleteLater();
            check(w);
            // A failed QCOMPARE returns from the check alone, so the dialog is closed in that case
            // too and the blocked call can return.
            w->reject();
        }
    });
    timer->start();
}

} // namespace

class TestNoticesDialogs : public QObject {
    Q_OBJECT
private slots:
    void qtFilter_data();
    void qtFilter();
    void noticeIsAWarningBoxWithTheReason();
    void providerReplacesTheBox();
    void openDialogIsConfigured();
    void saveDialogAddsSuffixAndConfirms();
    void portDetailsShowEveryField();
    void portDetailsFromFixtureTree();
};

void TestNoticesDialogs::qtFilter_data() {
    QTest::addColumn<QString>("pipe");
    QTest::addColumn<QString>("qt");
    // The description shows its pattern in parentheses already, and the result carries it once.
    QTest::newRow("settings files")
        << QString::fromUtf8(kSettingsFileFilter) << QStringLiteral("LX4 beállítások ( *.lx4)");
    // Here the description names another pattern than the entry, so the real one is added behind
    // it.
    QTest::newRow("description names other patterns") << "Docs (*.txt)|*.md"
                                                      << "Docs (*.txt) (*.md)";
    // Parts are read in pairs of description and pattern; Qt wants two semicolons between entries,
    // and spaces between the patterns of one entry as in the next row.
    QTest::newRow("two entries") << "Text|*.txt|All|*"
                                 << "Text (*.txt);;All (*)";
    QTest::newRow("several patterns") << "Pictures|*.png;*.jpg"
                                      << "Pictures (*.png *.jpg)";
}

void TestNoticesDialogs::qtFilter() {
    QFETCH(QString, pipe);
    QFETCH(QString, qt);
    QCOMPARE(qtFileFilter(pipe), qt);
}

void TestNoticesDialogs::noticeIsAWarningBoxWithTheReason() {
    // Set at the very end of the check. A comparison that fails in the lambda, or a dialog that
    // never came up, leaves it false and fails the test after the call.
    bool checked = false;
    whenModal<QMessageBox>([&](QMessageBox* box) {
        QCOMPARE(box->windowTitle(), QStringLiteral("Üzenet"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // The box adds two line breaks to the message; the reason is kept out of it and goes to
        // the informative text.
        QCOMPARE(box->text(), QStringLiteral("A soros port nem nyitaható meg !\n\n"));
        QCOMPARE(box->informativeText(),
                 QStringLiteral("/dev/ttyUSB0: Permission denied (not in the dialout group)"));
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        checked = true;
    });
    ShowNotice(QStringLiteral("A soros port nem nyitaható meg !"),
               QStringLiteral("/dev/ttyUSB0: Permission denied (not in the dialout group)"));
    QVERIFY(checked);
}

void TestNoticesDialogs::providerReplacesTheBox() {
    Recorder recorder;
    {
        // The recorder is declared outside this block, so it outlives the scope that points to it.
        // Leaving the block takes it out of use again.
        ScopedNoticeProvider scope(&recorder);
        ShowNotice(QStringLiteral("a"), QStringLiteral("b"));
        ShowNotice(QStringLiteral("c"));
    }
    QCOMPARE(recorder.seen, QStringList({"a|b", "c|"}));
    // The call returns the provider set before; null means that the scope left none behind.
    QCOMPARE(setNoticeProvider(nullptr), nullptr); // the box is back
}

void TestNoticesDialogs::openDialogIsConfigured() {
    QtDialogProvider dialogs;
    const QString folder = QDir::tempPath();
    bool checked = false;
    whenModal<QFileDialog>([&](QFileDialog* d) {
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptOpen);
        QCOMPARE(d->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(d->nameFilters(), QStringList({"LX4 beállítások ( *.lx4)"}));
        // The list of file types shows the written filter once, and it selects *.lx4.
        auto* types = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        // Qt's own dialog has a child of this name, a native one does not, so this also fails if
        // the system's dialog is used.
        QVERIFY(types);
        QCOMPARE(types->currentText(), QStringLiteral("LX4 beállítások ( *.lx4)"));
        QCOMPARE(d->defaultSuffix(), QStringLiteral("lx4"));
        // Both sides are resolved first, since the temporary folder may be reached through a
        // symbolic link.
        QCOMPARE(QDir(d->directory()).canonicalPath(), QDir(folder).canonicalPath());
        checked = true;
    });
    QCOMPARE(dialogs.openFileName(nullptr, folder), QString()); // cancelled
    QVERIFY(checked);
}

void TestNoticesDialogs::saveDialogAddsSuffixAndConfirms() {
    QtDialogProvider dialogs;
    bool checked = false;
    whenModal<QFileDialog>([&](QFileDialog* d) {
        QCOMPARE(d->acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(d->defaultSuffix(), QStringLiteral("lx4"));
        // With this option off, Qt asks before an existing file is chosen for saving.
        QVERIFY(!d->testOption(QFileDialog::DontConfirmOverwrite));
        QVERIFY(!d->testOption(QFileDialog::ReadOnly));
        checked = true;
    });
    QCOMPARE(dialogs.saveFileName(nullptr, QDir::tempPath()), QString());
    QVERIFY(checked);
}

void TestNoticesDialogs::portDetailsShowEveryField() {
    PortDetailsRow usb{
        QStringLiteral("COM33"),
        QStringLiteral("/dev/ttyUSB0"),
        QStringLiteral("FT232R USB UART"),
        QStringLiteral("ftdi_sio"),
        QStringLiteral("0403:6001"),
        QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"),
        QString(),
        QString(),
        false,
        QStringLiteral("not in the dialout group")};
    PortDetailsRow onboard{QStringLiteral("COM1"),
                           QStringLiteral("/dev/ttyS0"),
                           QStringLiteral("Communications Port"),
                           QStringLiteral("serial"),
                           QString(),
                           QString(),
                           QStringLiteral("0x3F8-0x3FF"),
                           QStringLiteral("4"),
                           true,
                           QString()};
    // The view gets its rows from a function. It keeps their order, so COM1 is row 0 and COM33 is
    // row 1.
    PortDetailsView view(nullptr, [&] { return QList<PortDetailsRow>{onboard, usb}; });
    QTableWidget* table = view.table();
    QCOMPARE(table->rowCount(), 2);
    QStringList first;
    QStringList second;
    for (int c = 0; c < table->columnCount(); ++c) {
        // item() is null for a cell that was never filled, so the view must create an item for
        // empty fields as well.
        first << table->item(0, c)->text();
        second << table->item(1, c)->text();
    }
    QCOMPARE(first, QStringList({"COM1", "/dev/ttyS0", "igen", "Communications Port", "serial", "",
                                 "0x3F8-0x3FF", "4", ""}));
    // The third column joins the answer and the row's own reason; the onboard port, which can be
    // opened, has the bare igen there.
    QCOMPARE(second[2], QStringLiteral("nem: not in the dialout group"));
    QCOMPARE(second.last(), usb.byIdLink);
    // The summary points to each row's own reason instead of advising one group for all.
    const QString summary = view.findChild<QLabel*>(QStringLiteral("PortSummary"))->text();
    QVERIFY2(summary.contains(QStringLiteral("Megnyitható")), qPrintable(summary));
    QVERIFY2(!summary.contains(QStringLiteral("dialout")), qPrintable(summary));
}

void TestNoticesDialogs::portDetailsFromFixtureTree() {
    QTemporaryDir config;
    // Set before the detection runs, so that it looks at the fixture tree instead of the ports of
    // this machine.
    qputenv("LX40_SYSROOT", LX40_FIXTURES_DIR "/tty/machine1");
    qputenv("LX40_PORTS", "");
    // An empty temporary folder takes the place of the user's configuration, so personal settings
    // cannot change the result.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QList<PortDetailsRow> rows = detectPortDetails();
    qunsetenv("LX40_SYSROOT");
    auto find = [&](const QString& port) {
        for (const PortDetailsRow& row : rows)
            if (row.port == port)
                return row;
        // A port that is not found gives a row with an empty name, which the last check uses to
        // prove that COM2 is absent.
        return PortDetailsRow{};
    };
    const PortDetailsRow com1 = find(QStringLiteral("COM1"));
    QCOMPARE(com1.devicePath, QStringLiteral("/dev/ttyS0"));
    QCOMPARE(com1.io, QStringLiteral("0x3F8-0x3FF"));
    QCOMPARE(com1.irq, QStringLiteral("4"));
    const PortDetailsRow ftdi = find(QStringLiteral("COM33"));
    QCOMPARE(ftdi.devicePath, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(ftdi.usbIds, QStringLiteral("0403:6001"));
    QCOMPARE(ftdi.driver, QStringLiteral("ftdi_sio"));
    QVERIFY(ftdi.byIdLink.startsWith(QStringLiteral("/dev/serial/by-id/usb-FTDI")));
    // The legacy slots without a UART are no ports.
    QCOMPARE(find(QStringLiteral("COM2")).port, QString());
}

QTEST_MAIN(TestNoticesDialogs)
#include "tst_noticesdialogs.moc"
