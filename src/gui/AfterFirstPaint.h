// Work a window's user need not wait for before the window appears (a deferred start-up, the
// window's icon): run once the window has been painted for the first time. GUI thread.
#pragma once

#include <functional>

class QWidget;

namespace lx40 {

// Posts `step` to the event queue, behind the events of ordinary priority, once the first paint
// of `window` (or of a widget inside it) is under way, or kAfterFirstPaintLatestMs after the
// call if no paint comes by then (a window shown minimised). Runs it once; never after `window`
// is destroyed.
void afterFirstPaint(QWidget* window, std::function<void()> step);

inline constexpr int kAfterFirstPaintLatestMs = 1000;

} // namespace lx40
