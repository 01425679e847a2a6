/*
 * Shows warnings and the save question through one replaceable provider. The free functions use
 * the installed provider, or a temporary message box when none is set. Calls with the message box
 * block until the user has answered.
 */
#include "gui/Notices.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace lx40 {

namespace {
// Null stands for the message box. The pointer is not owned, so a provider must be taken out
// before it is destroyed.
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

// The base class has this body so that a provider overriding only showNotice still asks with a
// real box. The texts are marked with QT_TRANSLATE_NOOP because the translation tools cannot
// extract them through the lambda's variable.
SaveChoice NoticeProvider::askToSaveChanges(QWidget* parent) {
    const auto tr = [](const char* text) {
        return QCoreApplication::translate("lx40::Notices", text);
    };
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("LX40Set"));
    box.setIcon(QMessageBox::Question);
    box.setText(tr(QT_TRANSLATE_NOOP("lx40::Notices", "Menti a módosításokat?")));
    QPushButton* save = box.addButton(tr(QT_TRANSLATE_NOOP("lx40::Notices", "Mentés")),
                                      QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(tr(QT_TRANSLATE_NOOP("lx40::Notices", "Elvetés")),
                                         QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(tr(QT_TRANSLATE_NOOP("lx40::Notices", "Mégse")),
                                        QMessageBox::RejectRole);
    // Enter saves, while Escape or closing the box cancels, so neither discards the edits.
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    if (box.clickedButton() == discard)
        return SaveChoice::Discard;
    // Whatever is neither Save nor Discard counts as Cancel.
    return SaveChoice::Cancel;
}

// Returning the previous provider lets replacements nest: each scope puts back what it found,
// provided they end in reverse order.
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

SaveChoice AskToSaveChanges(QWidget* parent) {
    if (g_provider)
        return g_provider->askToSaveChanges(parent);
    MessageBoxNoticeProvider box;
    return box.askToSaveChanges(parent);
}

} // namespace lx40
