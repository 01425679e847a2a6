// Text measuring for the label layout with QFontMetrics, plus the conversions between the
// core's font and colour values and QFont / QColor. GUI thread only (Qt font database);
// it never fails: an unknown face falls back to Qt's default font.
#pragma once

#include "richlabel/TextMeasurer.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class QtTextMeasurer : public lx40::TextMeasurer {
public:
    lx40::TextExtent Measure(const lx40::LabelFont& font, std::u16string_view text) override;
    int Descent(const lx40::LabelFont& font) override;

    static QFont ToQFont(const lx40::LabelFont& font);
    // The colour is not part of a QFont: it is passed beside it.
    static lx40::LabelFont FromQFont(const QFont& font, const QColor& color);
    static QColor ToQColor(lx40::LabelColor color);
    static lx40::LabelColor FromQColor(const QColor& color);

private:
    // Metrics of one font (the colour plays no part) and the widths measured in it, so that a
    // re-layout (a hover change, a new width) measures no word twice.
    struct FontEntry {
        lx40::LabelFont Font;
        QFontMetrics Metrics;
        QHash<QString, int> Widths;
    };
    FontEntry& Entry(const lx40::LabelFont& font);

    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    FontEntry* m_last = nullptr;
};
