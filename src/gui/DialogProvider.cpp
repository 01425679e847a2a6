#include "gui/DialogProvider.h"

#include <QFileDialog>
#include <QStringList>

namespace lx40 {

namespace {

DialogProvider* g_provider = nullptr;

QString runDialog(QWidget* parent, const QString& folder, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(qtFileFilter(QString::fromUtf8(kSettingsFileFilter)));
    dialog.setDefaultSuffix(QString::fromLatin1(kSettingsFileSuffix));
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

} // namespace

QString qtFileFilter(const QString& pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        if (i + 1 >= parts.size()) {
            if (!parts[i].isEmpty())
                entries << parts[i];
            break;
        }
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        entries << parts[i] + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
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
    return g_provider ? *g_provider : fileDialogs;
}

DialogProvider* setDialogProvider(DialogProvider* provider) {
    DialogProvider* previous = g_provider;
    g_provider = provider;
    return previous;
}

} // namespace lx40
