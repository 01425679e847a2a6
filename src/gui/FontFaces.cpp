#include "gui/FontFaces.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>

namespace lx40 {

namespace {

const QString kTahoma = QStringLiteral("Tahoma");
const QString kLastResort = QStringLiteral("DejaVu Sans");

QString firstDrawn(std::initializer_list<QString> families) {
    for (const QString& family : families)
        if (!drawnAsItself(family).isEmpty())
            return family;
    return kLastResort;
}

} // namespace

QString drawnAsItself(const QString& family) {
    if (family.isEmpty() || !QFontDatabase::hasFamily(family))
        return {};
    const QFontInfo drawn{QFont(family)};
    return drawn.family().compare(family, Qt::CaseInsensitive) == 0 ? family : QString();
}

QString windowFace() {
    return firstDrawn({QFontDatabase::systemFont(QFontDatabase::TitleFont).family(), kTahoma});
}

QString linkFace() {
    return firstDrawn({kTahoma, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
}

} // namespace lx40
