/*
 * Measures text with QFontMetrics and remembers the widths per font. Measure() and Descent() both
 * go through Entry(), which finds or creates the cached record of a font; the static functions
 * convert fonts and colours and touch no cache.
 */
#include "gui/QtTextMeasurer.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxFonts = 64;
constexpr qsizetype kMaxWidthsPerFont = 8192;

// Colour is left out, so labels that differ only in colour share one entry.
bool SameMetrics(const lx40::LabelFont& a, const lx40::LabelFont& b) {
    return a.Size == b.Size && a.PixelHeight == b.PixelHeight && a.Style == b.Style &&
           a.Family == b.Family;
}

} // namespace

QFont QtTextMeasurer::ToQFont(const lx40::LabelFont& f) {
    QFont font;
    if (!f.Family.empty()) {
        font.setFamily(QString::fromStdString(f.Family));
    }
    // A positive pixel height wins over the point size.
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
    // Qt reports a point size of -1 for a font set in pixels. The point size is then derived at 96
    // dpi: 13 px gives 13 * 72 / 96 + 0.5 = 10.25, cut to 10.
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

QtTextMeasurer::FontEntry& QtTextMeasurer::Entry(const lx40::LabelFont& font) {
    if (m_last != nullptr && SameMetrics(m_last->Font, font)) {
        return *m_last;
    }
    for (auto& entry : m_fonts) {
        if (SameMetrics(entry->Font, font)) {
            m_last = entry.get();
            return *m_last;
        }
    }
    // Clearing frees the entry m_last points to; it is set again below before anyone reads it. A
    // reference returned by Entry() therefore holds only until the next call. While the vector
    // merely grows, unique_ptr keeps the entries at fixed addresses.
    if (m_fonts.size() >= kMaxFonts) {
        m_fonts.clear();
    }
    m_fonts.push_back(
        std::make_unique<FontEntry>(FontEntry{font, QFontMetrics(ToQFont(font)), {}}));
    m_last = m_fonts.back().get();
    return *m_last;
}

lx40::TextExtent QtTextMeasurer::Measure(const lx40::LabelFont& font, std::u16string_view text) {
    FontEntry& entry = Entry(font);
    const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    auto it = entry.Widths.constFind(s);
    int width = 0;
    if (it != entry.Widths.constEnd()) {
        width = it.value();
    } else {
        width = entry.Metrics.horizontalAdvance(s);
        // The whole store is dropped when full, which costs new measuring but bounds the memory.
        if (entry.Widths.size() >= kMaxWidthsPerFont) {
            entry.Widths.clear();
        }
        entry.Widths.insert(s, width);
    }
    return {width, entry.Metrics.height()};
}

int QtTextMeasurer::Descent(const lx40::LabelFont& font) {
    return Entry(font).Metrics.descent();
}
