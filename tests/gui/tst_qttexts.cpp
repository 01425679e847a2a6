// Qt's own texts follow the windows' language: the file dialogs (column names, the type of a
// folder, dates, buttons), the edits' context menus and the standard buttons are Hungarian in
// Hungarian and English in English.
#include "gui/DialogProvider.h"
#include "gui/Language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace lx40;

namespace {

QStringList buttonTexts(QWidget* parent) {
    QStringList texts;
    for (QAbstractButton* b : parent->findChildren<QAbstractButton*>())
        texts << b->text();
    return texts;
}

} // namespace

class TestQtTexts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { installLanguage(UiLanguage::Hungarian); }

    void qtsOwnTexts_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("folderType");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("dateExample"); // 2024-03-05 14:07 in the short form
        QTest::newRow("hu") << false
                            << QStringList{"Név", "Méret", "Típus", "Módosítás dátuma"}
                            << "Mappa"
                            << "Mégse"
                            << "&Másolás"
                            << "2024. 03. 05. 14:07";
        QTest::newRow("en") << true << QStringList{"Name", "Size", "Type", "Date Modified"}
                            << "Folder"
                            << "Cancel"
                            << "&Copy"
                            << "3/5/24 2:07 PM";
    }
    void qtsOwnTexts() {
        QFETCH(bool, english);
        QFETCH(QStringList, columns);
        QFETCH(QString, folderType);
        QFETCH(QString, cancel);
        QFETCH(QString, copy);
        QFETCH(QString, dateExample);
        QVERIFY(installLanguage(english ? UiLanguage::English : UiLanguage::Hungarian));

        // Dates in the language's own form.
        const QDateTime when(QDate(2024, 3, 5), QTime(14, 7));
        QCOMPARE(QLocale().toString(when, QLocale::ShortFormat).replace(QChar(0x202F), u' '),
                 dateExample);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("beállítások")));
        QFileDialog dialog(nullptr);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setDirectory(dir.path());
        localiseFileDialog(dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        const QModelIndex root = model->index(dir.path());
        QTRY_COMPARE(model->rowCount(root), 1);
        QStringList headers;
        for (int c = 0; c < 4; ++c)
            headers << model->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(headers, columns);
        const QModelIndex folder = model->index(0, 0, root);
        QTRY_COMPARE(model->index(0, 2, root).data().toString(), folderType);
        // The date column as the dialog shows it: the language's short form (Qt's model alone
        // would take the desktop's locale), and wide enough to show it whole.
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view);
        const QModelIndex shownDate = view->model()->index(0, 3, view->rootIndex());
        QCOMPARE(shownDate.data().toString(),
                 QLocale().toString(model->lastModified(folder), QLocale::ShortFormat));
        QTRY_VERIFY(view->columnWidth(3) >=
                    view->fontMetrics().horizontalAdvance(shownDate.data().toString()));
        QVERIFY(buttonTexts(&dialog).contains(cancel));
        dialog.reject();

        // An edit's context menu and a standard button.
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList actions;
        for (QAction* a : menu->actions())
            actions << a->text().section(QLatin1Char('\t'), 0, 0);
        QVERIFY2(actions.contains(copy), qPrintable(actions.join(QLatin1Char('|'))));
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), cancel);
    }
};

QTEST_MAIN(TestQtTexts)
#include "tst_qttexts.moc"
