// ErrorTextValidator: the key filter of the error text edit `ht`. Whatever is typed or pasted
// becomes upper case and loses commas and characters the display cannot show, by the settings
// core's rules; the edit's own length limit keeps it at 6 characters. GUI thread only.
#pragma once

#include <QValidator>

namespace lx40 {

class ErrorTextValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
};

} // namespace lx40
