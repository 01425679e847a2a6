#include "gui/Notices.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace lx40 {

namespace {
NoticeProvider* g_provider = nullptr;
} // namespace

void MessageBoxNoticeProvider::showNotice(QWidget* parent, const QString& text,
                                          const QString& reason) {
    QMessageBox box(parent);
    box.setWindowTitle(QCoreApplication::translate("lx40::Notices", "Üzenet"));
    box.setIcon(QMessageBox::Warning);
    box.setText(text + QStringLiteral("\n\n"));
    if (!reason.isEmpty())
        box.setInformativeText(reason);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

NoticeProvider* setNoticeProvider(NoticeProvider* provider) {
    NoticeProvider* previous = g_provider;
    g_provider = provider;
    return previous;
}

void ShowNotice(const QString& text, const QString& reason, QWidget* parent) {
    if (g_provider) {
        g_provider->showNotice(parent, text, reason);
        return;
    }
    MessageBoxNoticeProvider box;
    box.showNotice(parent, text, reason);
}

} // namespace lx40
