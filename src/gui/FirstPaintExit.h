// Ends the program once its first paint event has been handled, when LX40_EXIT_AT_FIRST_PAINT
// is set: bench/window_start.sh counts the instructions a window program (and the bare window
// it is measured against) takes up to its first paint. Header only, Qt only, so the bare
// window includes it without linking the programs' library. GUI thread.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace lx40 {

class FirstPaintExit : public QObject {
public:
    using QObject::QObject;

    // Watches the application's events when the environment asks for it.
    void installIfAsked() {
        if (qEnvironmentVariableIsSet("LX40_EXIT_AT_FIRST_PAINT"))
            QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            // After the paint: nothing queued behind it runs (work posted to follow the first
            // paint is not counted in it).
            QTimer::singleShot(0, QCoreApplication::instance(), [] {
                QCoreApplication::removePostedEvents(nullptr);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};

} // namespace lx40
