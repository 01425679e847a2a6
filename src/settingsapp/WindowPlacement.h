// Where a restored window goes: a place that lies off every screen (a monitor that is gone) is
// moved onto the first screen so that its title bar can be reached. Pure function; any thread.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace lx40 {

// `window` unchanged when at least a 100 x 20 pixel piece of its title strip (the top
// `titleHeight` pixels; less when the window is narrower) lies on one of `screens`; else the
// window, shrunk to fit when larger, centred on screens.first(). No screens: unchanged.
QRect keepOnScreens(const QRect& window, const QList<QRect>& screens, int titleHeight);

// `window` unchanged when it lies inside `area`; else moved into it by the least distance, and
// shrunk (not below `minimum`) only where the area is smaller than the window.
QRect fitIntoArea(const QRect& window, const QRect& area, const QSize& minimum);

} // namespace lx40
