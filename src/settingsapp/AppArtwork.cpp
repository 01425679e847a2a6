/*
 * Paints the program's pictures with QPainter, each call into a fresh transparent image and
 * without shared state. The logo takes its measures as fractions of the asked size, with a floor
 * of one pixel for thin parts, and its digits come from one segment routine driven by bit
 * patterns; the window icon is that logo drawn once per icon size. The title bar glyphs scale too,
 * while the open and save pictures sit on a fixed 32 x 32 grid.
 */
#include "settingsapp/AppArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace lx40 {

namespace {

// One seven-segment digit in the unit box (0,0)-(1,2), segments a..g as bits 0..6.
void drawDigit(QPainter& p, const QRectF& box, unsigned segments, const QColor& on,
               const QColor& off) {
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal t = qMax<qreal>(1.0, w * 0.18); // segment thickness
    // Upright bars end where crossbars begin: b stops at h/2 - t/2, where g starts, and c stops at
    // h - t, where d starts. So no two segments overlap, and the corner squares stay unpainted.
    const QRectF seg[7] = {
        {box.left() + t, box.top(), w - 2 * t, t},                          // a
        {box.right() - t, box.top() + t, t, h / 2 - 1.5 * t},               // b
        {box.right() - t, box.top() + h / 2 + 0.5 * t, t, h / 2 - 1.5 * t}, // c
        {box.left() + t, box.bottom() - t, w - 2 * t, t},                   // d
        {box.left(), box.top() + h / 2 + 0.5 * t, t, h / 2 - 1.5 * t},      // e
        {box.left(), box.top() + t, t, h / 2 - 1.5 * t},                    // f
        {box.left() + t, box.top() + h / 2 - t / 2, w - 2 * t, t},          // g
    };
    // Unlit segments are painted too, in the off colour, so the full 8 stays visible behind each
    // digit.
    for (int i = 0; i < 7; ++i)
        p.fillRect(seg[i], (segments >> i) & 1u ? on : off);
}

} // namespace

QImage AppArtwork::logo(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const QRectF body(w * 0.03, h * 0.08, w * 0.94, h * 0.84);
    const qreal radius = qMin(w, h) * 0.12;

    // Housing of the display.
    p.setPen(QPen(QColor(230, 230, 230), qMax<qreal>(1.0, w / 40.0)));
    p.setBrush(QColor(28, 28, 32));
    p.drawRoundedRect(body, radius, radius);

    // Three red digits reading "888" with the middle segments lit as a weight "1.25".
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor lit(255, 48, 32);
    const QColor dark(70, 20, 20);
    const qreal margin = body.width() * 0.12;
    const qreal gap = body.width() * 0.07;
    // Two margins and two gaps leave 1 - 0.24 - 0.14 = 0.62 of the body for three digits. At width
    // 256 the body is about 240.6 wide and a digit about 49.7.
    const qreal digitW = (body.width() - 2 * margin - 2 * gap) / 3.0;
    const qreal digitH = body.height() * 0.64;
    const qreal top = body.top() + (body.height() - digitH) / 2.0;
    // Bit 0 is segment a: 0x5B sets bits 0, 1, 3, 4 and 6, so a, b, d, e and g light up as a 2.
    const unsigned patterns[3] = {0x06, 0x5B, 0x6D}; // 1, 2, 5
    for (int i = 0; i < 3; ++i) {
        const QRectF box(body.left() + margin + i * (digitW + gap), top, digitW, digitH);
        drawDigit(p, box, patterns[i], lit, dark);
    }
    // Decimal point after the first digit.
    const qreal dot = qMax<qreal>(1.0, digitW * 0.2);
    // Centred in the first gap and level with the digits' lower edge.
    p.fillRect(
        QRectF(body.left() + margin + digitW + gap / 2 - dot / 2, top + digitH - dot, dot, dot),
        lit);
    return image;
}

QIcon AppArtwork::windowIcon() {
    QIcon icon;
    // Drawing each size afresh lets the one-pixel floor work: at 16 a segment would be about 0.56
    // thick and is drawn 1 thick.
    for (int s : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(logo(QSize(s, s))));
    return icon;
}

QPixmap AppArtwork::glyph(Glyph glyph, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 1.6);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal cx = size.width() / 2.0;
    const qreal cy = size.height() / 2.0;
    // Half the glyph's extent, taken from the shorter side so that it stays square on a wide
    // button.
    const qreal r = qMin(size.width(), size.height()) * 0.22;
    switch (glyph) {
    case Glyph::Minimize:
        p.drawLine(QPointF(cx - r, cy + r * 0.6), QPointF(cx + r, cy + r * 0.6));
        break;
    case Glyph::Maximize:
        p.drawRect(QRectF(cx - r, cy - r, 2 * r, 2 * r));
        break;
    case Glyph::Restore:
        p.drawRect(QRectF(cx - r, cy - r * 0.5, 1.5 * r, 1.5 * r));
        // Only the visible part of the rear square, which lies r/2 right of and above the front
        // one. The line starts on the front square's top edge and ends on its right edge; with no
        // brush set, a full rear square would show through.
        p.drawPolyline(
            QPolygonF({QPointF(cx - r * 0.5, cy - r * 0.5), QPointF(cx - r * 0.5, cy - r),
                       QPointF(cx + r, cy - r), QPointF(cx + r, cy + r * 0.5),
                       QPointF(cx + r * 0.5, cy + r * 0.5)}));
        break;
    case Glyph::Close:
        p.drawLine(QPointF(cx - r, cy - r), QPointF(cx + r, cy + r));
        p.drawLine(QPointF(cx - r, cy + r), QPointF(cx + r, cy - r));
        break;
    }
    return pixmap;
}

QPixmap AppArtwork::openPicture() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A folder with its front flap open.
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 90));
    // Half coordinates centre the 1 wide pen on whole pixels, which keeps straight edges sharp.
    // The tab comes before the folder's back, which covers its lower edge.
    p.drawRect(QRectF(3.5, 8.5, 11, 4));
    p.drawRect(QRectF(3.5, 11.5, 22, 16));
    p.setBrush(QColor(255, 220, 120));
    QPainterPath flap;
    flap.moveTo(7.5, 15.5);
    flap.lineTo(29.5, 15.5);
    flap.lineTo(25.5, 27.5);
    flap.lineTo(3.5, 27.5);
    flap.closeSubpath();
    // Painted last, so that the flap hides the back's lower part.
    p.drawPath(flap);
    return pixmap;
}

QPixmap AppArtwork::savePicture() {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A floppy disk.
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(50, 90, 170));
    QPainterPath disk;
    disk.moveTo(4.5, 4.5);
    disk.lineTo(24.5, 4.5);
    disk.lineTo(28.5, 8.5);
    disk.lineTo(28.5, 28.5);
    disk.lineTo(4.5, 28.5);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(8.5, 4.5, 14, 9));
    // The disk's own colour again, so the small rectangle looks like an opening in the shutter.
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(17.5, 6.5, 3, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 17.5, 16, 11));
    return pixmap;
}

} // namespace lx40
