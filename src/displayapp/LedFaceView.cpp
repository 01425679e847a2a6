/*
 * Draws the last face it was given as a grid of dots scaled to the widget. setFace stores a face
 * and font and asks for a repaint when a field it compares has changed. paintEvent works out the
 * dot pitch from the widget's size, then goes place by place.
 */
#include "displayapp/LedFaceView.h"

#include "display/DotFont.h"

#include <QPainter>

namespace lx40 {

namespace {
// Dot pitches per place: 5 columns and 1 gap for the point; a margin of 1 around all.
constexpr int kPlacePitches = kDotColumns + 2;
} // namespace

LedFaceView::LedFaceView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("face"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void LedFaceView::setFace(const DisplayFace& face, int font) {
    // The window passes a face on each tick, so one that matches here returns before update() and
    // costs no repaint.
    if (face.mode == m_face.mode && face.cells == m_face.cells &&
        face.dotAfter == m_face.dotAfter && face.brightness == m_face.brightness &&
        face.places == m_face.places && font == m_font)
        return;
    m_face = face;
    m_font = font;
    update();
}

QSize LedFaceView::sizeHint() const {
    return {6 * kPlacePitches * 14 + 28, (kDotRows + 2) * 14};
}

QSize LedFaceView::minimumSizeHint() const {
    return {6 * kPlacePitches * 5 + 10, (kDotRows + 2) * 5};
}

void LedFaceView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(18, 18, 20));

    const int places = std::max(1, m_face.places);
    // The tighter side decides, so the whole face fits: 616 by 126 with six places allows 616 / 43
    // = 14.3 and 126 / 9 = 14, so the pitch is 14.
    const double pitch =
        std::min(width() / double(places * kPlacePitches + 1), height() / double(kDotRows + 2));
    const double x0 = (width() - pitch * (places * kPlacePitches - 1)) / 2.0;
    const double y0 = (height() - pitch * kDotRows) / 2.0;
    // The wide font has full dots, the thin one smaller ones; the narrow one fits six places.
    const double radius = pitch * (m_font == 1 ? 0.30 : 0.42);

    const bool dark = m_face.mode == DisplayFace::Mode::Dark;
    // Brightness is held to 10 to 100, so a lit face stays visible; 50 gives level 0.5 and
    // darker(175).
    const double level = dark ? 0.0 : std::clamp(m_face.brightness, 10, 100) / 100.0;
    const QColor lit = QColor::fromRgbF(1.0f, float(0.35 + 0.35 * level), float(0.05 * level))
                           .darker(int(100 + (1.0 - level) * 150));
    const QColor unlit(48, 40, 36);

    auto dot = [&](double cx, double cy, bool on) {
        p.setPen(Qt::NoPen);
        p.setBrush(on ? lit : unlit);
        p.drawEllipse(QPointF(cx, cy), radius, radius);
    };
    for (int place = 0; place < places; ++place) {
        // Cells shorter than the face are filled with blanks, and the cast keeps codes above 127
        // from turning negative.
        const unsigned char c =
            place < static_cast<int>(m_face.cells.size())
                ? static_cast<unsigned char>(m_face.cells[static_cast<std::size_t>(place)])
                : ' ';
        const DotGlyph g = dotGlyph(c);
        const double px = x0 + place * kPlacePitches * pitch;
        for (int row = 0; row < kDotRows; ++row)
            for (int col = 0; col < kDotColumns; ++col) {
                // The leftmost column is the highest of the glyph's 5 bits: column 0 shifts by 4,
                // column 4 by 0. Dark wins over allLit.
                const bool on =
                    !dark && (m_face.allLit ||
                              (g[static_cast<std::size_t>(row)] >> (kDotColumns - 1 - col)) & 1);
                dot(px + col * pitch, y0 + row * pitch, on);
            }
        // The decimal point after the place, level with the bottom row.
        const bool point = !dark && (m_face.allLit || m_face.dotAfter == place);
        dot(px + kDotColumns * pitch, y0 + (kDotRows - 1) * pitch, point);
    }
}

} // namespace lx40
