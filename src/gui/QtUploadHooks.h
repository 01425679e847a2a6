// QtUploadHooks: the upload sequence's hooks for a Qt window: the application's wait cursor,
// the window's upload buttons, Qt's pending events, the Alt key as the keyboard has it now,
// a plain sleep of the GUI thread and ShowNotice. The notices show in the installed language;
// a port that did not open is explained from its structured error (errno, device path, the
// program holding it). GUI thread only; nothing here fails.
// Cursor calls are balanced: the destructor removes a wait cursor the sequence left on.
#pragma once

#include "upload/UploadSequence.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace lx40 {

class TComPort;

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
    void ShowNotice(std::string_view text, std::string_view reason) override;

    // The port whose failed opening the notices explain (not owned; outlives the hooks).
    void setPort(const TComPort* port) { m_port = port; }

protected:
    // The notice's text and reason in the installed language.
    QString noticeText(std::string_view text) const;
    QString noticeReason(std::string_view reason) const;

private:
    const TComPort* m_port = nullptr;
    QPointer<QWidget> m_parent;
    QList<QPointer<QWidget>> m_buttons;
    int m_cursorDepth = 0;
};

} // namespace lx40
