/*
 * Corrects a window rectangle in two independent ways: one asks whether enough of the title strip
 * can be grabbed, the other whether the whole window lies inside an area.
 */
#include "settingsapp/WindowPlacement.h"

namespace lx40 {

QRect keepOnScreens(const QRect& window, const QList<QRect>& screens, int titleHeight) {
    if (screens.isEmpty())
        return window;
    const QRect title(window.left(), window.top(), window.width(), titleHeight);
    // A window 60 pixels wide needs all 60 on one screen; qMax keeps the need at 1 or more, so an
    // empty intersection never passes.
    const int needWidth = qMin(100, qMax(1, window.width()));
    const int needHeight = qMin(20, qMax(1, titleHeight));
    for (const QRect& screen : screens) {
        const QRect part = title.intersected(screen);
        if (part.width() >= needWidth && part.height() >= needHeight)
            return window;
    }
    const QRect target = screens.first();
    QRect moved(QPoint(0, 0), window.size().boundedTo(target.size()));
    moved.moveCenter(target.center());
    return moved;
}

QRect fitIntoArea(const QRect& window, const QRect& area, const QSize& minimum) {
    if (area.isEmpty() || area.contains(window))
        return window;
    // Right and bottom are corrected before left and top, so the top left corner wins when
    // `minimum` exceeds the area.
    QRect fitted(window.topLeft(), window.size().boundedTo(area.size()).expandedTo(minimum));
    if (fitted.right() > area.right())
        fitted.moveRight(area.right());
    if (fitted.bottom() > area.bottom())
        fitted.moveBottom(area.bottom());
    if (fitted.left() < area.left())
        fitted.moveLeft(area.left());
    if (fitted.top() < area.top())
        fitted.moveTop(area.top());
    return fitted;
}

} // namespace lx40
