/*
 * Normalises the text in place on each check instead of rejecting it, so the result is Acceptable
 * for any input.
 */
#include "settingsapp/ErrorTextValidator.h"

#include "settings/DisplaySettings.h"

namespace lx40 {

QValidator::State ErrorTextValidator::validate(QString& input, int& pos) const {
    const QString filtered = QString::fromStdString(htNormalize(input.toStdString()));
    if (filtered != input) {
        // The cursor moves by what survives before it: "a,b" with pos 2 becomes "AB" with pos 1.
        const QString before = QString::fromStdString(htNormalize(input.left(pos).toStdString()));
        input = filtered;
        pos = static_cast<int>(qMin(before.size(), filtered.size()));
    }
    return Acceptable;
}

void ErrorTextValidator::fixup(QString& input) const {
    input = QString::fromStdString(htNormalize(input.toStdString()));
}

} // namespace lx40
