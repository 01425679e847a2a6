// The clock tool's error box: a modal message box titled "Hiba" with the error icon and one OK
// button, reached through a replaceable provider so that tests record boxes instead of blocking.
// GUI thread only; showing a box cannot fail.
#pragma once

#include <QString>

class QWidget;

namespace lx40 {

class ErrorBoxProvider {
public:
    virtual ~ErrorBoxProvider() = default;
    // `text` is the fixed message as it is shown; `reason` is the operating system's reason or
    // empty. Returns when the user has closed the box.
    virtual void showError(QWidget* parent, const QString& text, const QString& reason) = 0;
};

// The system's message box: title "Hiba", error icon, `text` as the main text and `reason` as
// the informative text.
class MessageBoxErrorProvider : public ErrorBoxProvider {
public:
    void showError(QWidget* parent, const QString& text, const QString& reason) override;
};

} // namespace lx40
