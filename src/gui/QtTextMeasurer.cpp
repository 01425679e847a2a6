#include "gui/QtTextMeasurer.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

QString Key(const lx40::LabelFont& f) {
    return QString::fromStdString(f.Family) + QLatin1Char('|') + QString::number(f.Size) +
           QLatin1Char('|') + QString::number(f.PixelHeight) + QLatin1Char('|') +
           QString::number(f.Style);
}

} // namespace

QFont QtTextMeasurer::ToQFont(const lx40::LabelFont& f) {
    QFont font;
    if (!f.Family.empty()) {
        font.setFamily(QString::fromStdString(f.Family));
    }
    if (f.PixelHeight > 0) {
        font.setPixelSize(f.PixelHeight);
    } else {
        // Sizes come from captions ("<fs:0>" is possible): keep them in a range Qt accepts.
        font.setPointSize(std::clamp(f.Size, 1, 999));
    }
    font.setBold((f.Style & lx40::fsBold) != 0);
    font.setItalic((f.Style & lx40::fsItalic) != 0);
    font.setUnderline((f.Style & lx40::fsUnderline) != 0);
    font.setStrikeOut((f.Style & lx40::fsStrikeOut) != 0);
    return font;
}

lx40::LabelFont QtTextMeasurer::FromQFont(const QFont& font, const QColor& color) {
    lx40::LabelFont f;
    f.Family = font.family().toStdString();
    if (font.pointSize() > 0) {
        f.Size = font.pointSize();
        f.PixelHeight = 0;
    } else {
        const int px = font.pixelSize() > 0 ? font.pixelSize() : 13;
        f.PixelHeight = px;
        f.Size = std::max(1, static_cast<int>(px * 72.0 / 96.0 + 0.5));
    }
    f.Style = (font.bold() ? lx40::fsBold : 0u) | (font.italic() ? lx40::fsItalic : 0u) |
              (font.underline() ? lx40::fsUnderline : 0u) |
              (font.strikeOut() ? lx40::fsStrikeOut : 0u);
    f.Color = FromQColor(color);
    return f;
}

QColor QtTextMeasurer::ToQColor(lx40::LabelColor c) {
    return QColor(lx40::RedOf(c), lx40::GreenOf(c), lx40::BlueOf(c));
}

lx40::LabelColor QtTextMeasurer::FromQColor(const QColor& color) {
    return lx40::MakeColor(color.red(), color.green(), color.blue());
}

const QFontMetrics& QtTextMeasurer::Metrics(const lx40::LabelFont& font) {
    const QString key = Key(font);
    if (m_last != nullptr && key == m_lastKey) {
        return *m_last;
    }
    auto it = m_cache.find(key);
    if (it == m_cache.end()) {
        if (m_cache.size() > 256) {
            m_cache.clear();
        }
        it = m_cache.insert(key, QFontMetrics(ToQFont(font)));
    }
    m_lastKey = key;
    m_last = &it.value();
    return *m_last;
}

lx40::TextExtent QtTextMeasurer::Measure(const lx40::LabelFont& font, std::u16string_view text) {
    const QFontMetrics& fm = Metrics(font);
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    return {fm.horizontalAdvance(s), fm.height()};
}

int QtTextMeasurer::Descent(const lx40::LabelFont& font) {
    return Metrics(font).descent();
}
