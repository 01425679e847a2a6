// Resize zones of a frameless window: which corner or edge of the outer rectangle lies under a
// point. Pure functions of their arguments, callable from any thread; they cannot fail.
// Corners win over edges; an edge is near when the point is less than `border` pixels from it.
#pragma once

#include <QPoint>
#include <QRect>
#include <Qt>

namespace lx40 {

enum class HitZone {
    hzClient, // no resize zone: the ordinary answer stays
    hzTopLeft,
    hzTopRight,
    hzBottomLeft,
    hzBottomRight,
    hzTop,
    hzLeft,
    hzBottom,
    hzRight,
};

// The resize border of the settings window, in pixels.
inline constexpr int kResizeBorder = 7;

// Zone of `point` (screen or window coordinates, the same as `outer`) for the window's outer
// rectangle. Right and bottom are exclusive: the last pixel column is 1 pixel from the right edge.
HitZone hitTestZone(QPoint point, const QRect& outer, int border = kResizeBorder);

// The edges QWindow::startSystemResize takes for a zone; empty for hzClient.
Qt::Edges edgesForZone(HitZone zone);

// The mouse cursor that shows a zone; Qt::ArrowCursor for hzClient.
Qt::CursorShape cursorForZone(HitZone zone);

// The rectangle a resize from `start` by the mouse movement `delta` on `edges` gives; the moving
// edges stop where the rectangle would become smaller than `minimum` (the opposite edges stay).
QRect resizedRect(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum);

} // namespace lx40
