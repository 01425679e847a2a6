/*
 * Turns a mouse position near a window's border into a resize. A point is classified into a zone
 * by its distance to the four sides, and that zone is then mapped to the edges that move and to a
 * matching cursor. The edges, with the mouse movement, give the new rectangle. No state is kept
 * between calls.
 */
#include "gui/HitTest.h"

namespace lx40 {

HitZone hitTestZone(QPoint point, const QRect& outer, int border) {
    // Sums and differences are taken in 64 bits because x plus width can overflow an int. With x
    // 0, width 100 and border 7, columns 0 to 6 are near the left and 94 to 99 near the right.
    // Points outside give negative distances and count as near.
    const long long right = static_cast<long long>(outer.x()) + outer.width();
    const long long bottom = static_cast<long long>(outer.y()) + outer.height();
    const long long dl = static_cast<long long>(point.x()) - outer.x();
    const long long dr = right - point.x();
    const long long dt = static_cast<long long>(point.y()) - outer.y();
    const long long db = bottom - point.y();
    const bool nearLeft = dl < border;
    const bool nearRight = dr < border;
    const bool nearTop = dt < border;
    const bool nearBottom = db < border;

    if (nearTop && nearLeft)
        return HitZone::hzTopLeft;
    if (nearTop && nearRight)
        return HitZone::hzTopRight;
    if (nearBottom && nearLeft)
        return HitZone::hzBottomLeft;
    if (nearBottom && nearRight)
        return HitZone::hzBottomRight;
    // No corner matched, so two flags can both be set here only for opposite sides of a very small
    // rectangle; top then wins over bottom, and left over right.
    if (nearTop)
        return HitZone::hzTop;
    if (nearLeft)
        return HitZone::hzLeft;
    if (nearBottom)
        return HitZone::hzBottom;
    if (nearRight)
        return HitZone::hzRight;
    return HitZone::hzClient;
}

Qt::Edges edgesForZone(HitZone zone) {
    switch (zone) {
    case HitZone::hzTopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case HitZone::hzTopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case HitZone::hzBottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case HitZone::hzBottomRight:
        return Qt::BottomEdge | Qt::RightEdge;
    case HitZone::hzTop:
        return Qt::TopEdge;
    case HitZone::hzLeft:
        return Qt::LeftEdge;
    case HitZone::hzBottom:
        return Qt::BottomEdge;
    case HitZone::hzRight:
        return Qt::RightEdge;
    case HitZone::hzClient:
        break;
    }
    return {};
}

Qt::CursorShape cursorForZone(HitZone zone) {
    switch (zone) {
    case HitZone::hzTopLeft:
    case HitZone::hzBottomRight:
        return Qt::SizeFDiagCursor;
    case HitZone::hzTopRight:
    case HitZone::hzBottomLeft:
        return Qt::SizeBDiagCursor;
    case HitZone::hzTop:
    case HitZone::hzBottom:
        return Qt::SizeVerCursor;
    case HitZone::hzLeft:
    case HitZone::hzRight:
        return Qt::SizeHorCursor;
    case HitZone::hzClient:
        break;
    }
    return Qt::ArrowCursor;
}

QRect resizedRect(const QRect& start, Qt::Edges edges, QPoint delta, QSize minimum) {
    int left = start.left();
    int top = start.top();
    int right = start.x() + start.width();   // exclusive
    int bottom = start.y() + start.height(); // exclusive
    // The limit is measured from the opposite edge, which stays put. With left 100, right 500,
    // minimum width 300 and a movement of 150, left becomes min(250, 200) = 200.
    if (edges & Qt::LeftEdge)
        left = qMin(left + delta.x(), right - minimum.width());
    if (edges & Qt::RightEdge)
        right = qMax(right + delta.x(), left + minimum.width());
    if (edges & Qt::TopEdge)
        top = qMin(top + delta.y(), bottom - minimum.height());
    if (edges & Qt::BottomEdge)
        bottom = qMax(bottom + delta.y(), top + minimum.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace lx40
