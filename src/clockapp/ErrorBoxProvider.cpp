/*
 * Builds a new message box for each call and blocks in exec until the user closes it; an empty
 * reason leaves out the informative text.
 */
#include "clockapp/ErrorBoxProvider.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace lx40 {

void MessageBoxErrorProvider::showError(QWidget* parent, const QString& text,
                                        const QString& reason) {
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::translate("lx40::ErrorBox", "Hiba"));
    box.setIcon(QMessageBox::Critical);
    box.setText(text);
    if (!reason.isEmpty())
        box.setInformativeText(reason);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

} // namespace lx40
