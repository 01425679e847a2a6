// QtUploadHooks: the upload sequence's hooks for a Qt window: the application's wait cursor,
// the window's upload buttons, Qt's pending events, the Alt key as the keyboard has it now,
// a plain sleep of the GUI thread and the settings tool's notices (ShowNotice). The notices
// show in the installed language;
// the reason is worded from the serial link's fields (errno, device path, the program holding
// it, what is wrong with a port name). GUI thread only; nothing here fails.
// Cursor calls are balanced: the destructor removes a wait cursor the sequence left on.
#pragma once

#include "upload/UploadSequence.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace lx40 {

class QtUploadHooks : public UploadHooks {
public:
    // `buttons` are disabled for the burst; `parent` owns the notices.
    QtUploadHooks(QWidget* parent, QList<QWidget*> buttons);
    ~QtUploadHooks() override;
    QtUploadHooks(const QtUploadHooks&) = delete;
    QtUploadHooks& operator=(const QtUploadHooks&) = delete;

    void SetBusyCursor(bool on) override;
    void SetButtonsEnabled(bool enabled) override;
    void ProcessMessages() override;
    bool IsAltHeld() override;
    void Sleep(int ms) override;
    // The notice OpenFailureText() with the reason worded from its fields.
    void ShowOpenFailure(const CommError& reason) override;
    // Worded from the refusal's fields (PacketRefusalText).
    void ShowRefusal(const PacketResult& refusal) override;

    // The settings tool's notice when the port does not open: "A soros port nem nyitaható meg !"
    // in the installed language.
    static QString OpenFailureText();

protected:
    // Why the port did not open, in the installed language.
    static QString noticeReason(const CommError& reason);

private:
    QPointer<QWidget> m_parent;
    QList<QPointer<QWidget>> m_buttons;
    int m_cursorDepth = 0;
};

} // namespace lx40
