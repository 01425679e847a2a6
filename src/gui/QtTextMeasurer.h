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
    const QFontMetrics& Metrics(const lx40::LabelFont& font);

    QHash<QString, QFontMetrics> m_cache;
    QString m_lastKey;
    const QFontMetrics* m_last = nullptr;
};
