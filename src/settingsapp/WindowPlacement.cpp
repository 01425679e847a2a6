#include "settingsapp/WindowPlacement.h"

namespace lx40 {

QRect keepOnScreens(const QRect& window, const QList<QRect>& screens, int titleHeight) {
    if (screens.isEmpty())
        return window;
    const QRect title(window.left(), window.top(), window.width(), titleHeight);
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

} // namespace lx40
