#include "gui/FontFaces.h"

#include <QApplication>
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
    // The font list first: it holds the installed families and the generic names Qt keeps
    // (hasFamily would ask the font configuration to resolve the name as an alias as well).
    if (family.isEmpty() || !QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return {};
    const QFontInfo drawn{QFont(family)};
    return drawn.family().compare(family, Qt::CaseInsensitive) == 0 ? family : QString();
}

QString windowFace() {
    // Chosen once per process: the font list does not change under a running window.
    static const QString face =
        firstDrawn({QFontDatabase::systemFont(QFontDatabase::TitleFont).family(), kTahoma});
    return face;
}

QString linkFace() {
    static const QString face =
        firstDrawn({kTahoma, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    return face;
}

void useWindowFace() {
    QFont font = QApplication::font();
    font.setFamily(windowFace());
    QApplication::setFont(font);
}

} // namespace lx40
