/*
 * Shows the open and save dialogs for settings files and lets another provider stand in for them.
 * Both QtDialogProvider methods go through runDialog, which builds a fresh QFileDialog, sets its
 * filter and suffix, localises it and returns the chosen path. The provider in use is held in one
 * unsynchronised global pointer, which is null while the default applies.
 */
#include "gui/DialogProvider.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <QRegularExpression>
#include <QStringList>

namespace lx40 {

namespace {

DialogProvider* g_provider = nullptr;

// The file model's size and date columns in the default locale.
class LocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Columns 1 and 3 of QFileSystemModel are size and modification date. Folders have no size to
    // format, so they fall through to the model's own text, as do other roles and columns.
    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role == Qt::DisplayRole && files && (index.column() == 1 || index.column() == 3)) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == 3)
                return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
            if (!files->isDir(source))
                return QLocale().formattedDataSize(files->size(source));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

QString runDialog(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(
        qtFileFilter(QCoreApplication::translate("lx40::DialogProvider", kSettingsFileFilter)));
    dialog.setDefaultSuffix(QString::fromLatin1(kSettingsFileSuffix));
    // Comes before setDirectory, so the column resizing is already connected when the folder is
    // set.
    localiseFileDialog(dialog);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

void localiseFileDialog(QFileDialog& dialog) {
    // Qt's own dialog: a native one follows the desktop's language by itself.
    dialog.setProxyModel(new LocaleColumns(&dialog));
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    // Without Qt's own widgets there may be no such children, and the resizing is skipped. `view`
    // as context object ends the connection when the view is destroyed.
    if (files && view)
        QObject::connect(files, &QFileSystemModel::directoryLoaded, view,
                         [view] { view->resizeColumnToContents(3); });
}

QString qtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList entries;
    // Walks description and pattern pairs: "Images|*.png;*.jpg" gives "Images (*.png *.jpg)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i + 1 >= parts.size()) {
            if (!parts[i].isEmpty())
                entries << parts[i];
            break;
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        // A description that already ends with its patterns in brackets is shown as it stands;
        // the dialog reads the patterns from there.
        static const QRegularExpression shown(QStringLiteral(R"re(\(([^()]*)\)\s*$)re"));
        const QRegularExpressionMatch m = shown.match(parts[i]);
        // Both sides are compared with blanks simplified, so "( *.lx4)" matches the pattern
        // "*.lx4" and the description is not given a second bracket.
        if (m.hasMatch() && m.captured(1).simplified() == patterns) {
            entries << parts[i];
            continue;
        }
        entries << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString QtDialogProvider::openFileName(QWidget* parent, const QString& folder) {
    return runDialog(parent, folder, QFileDialog::AcceptOpen);
}

QString QtDialogProvider::saveFileName(QWidget* parent, const QString& folder) {
    return runDialog(parent, folder, QFileDialog::AcceptSave);
}

DialogProvider& dialogProvider() {
    static QtDialogProvider fileDialogs;
    // The replacement is looked up at each call, so a change takes effect on the next dialog.
    return g_provider ? *g_provider : fileDialogs;
}

// Handing back the old pointer lets ScopedDialogProvider restore it, so nested scopes must end in
// reverse order.
DialogProvider* setDialogProvider(DialogProvider* provider) {
    DialogProvider* previous = g_provider;
    g_provider = provider;
    return previous;
}

} // namespace lx40
