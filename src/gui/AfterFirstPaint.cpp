#include "gui/AfterFirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace lx40 {

namespace {

// Watches the application's events for the window's first paint; owned by the window, so
// neither it nor its posted step outlives the window.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget* window, std::function<void()> step)
        : QObject(window), m_window(window), m_step(std::move(step)) {
        QCoreApplication::instance()->installEventFilter(this);
        QTimer::singleShot(kAfterFirstPaintLatestMs, this, [this] { post(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == m_window)
            post();
        return false;
    }

    bool event(QEvent* event) override {
        if (event->type() != runStep())
            return QObject::event(event);
        const std::function<void()> step = std::move(m_step);
        deleteLater();
        step();
        return true;
    }

private:
    static QEvent::Type runStep() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    // Queued behind the paint in hand and behind every event of ordinary priority.
    void post() {
        if (m_posted)
            return;
        m_posted = true;
        QCoreApplication::instance()->removeEventFilter(this);
        QCoreApplication::postEvent(this, new QEvent(runStep()), Qt::LowEventPriority);
    }

    QWidget* m_window;
    std::function<void()> m_step;
    bool m_posted = false;
};

} // namespace

void afterFirstPaint(QWidget* window, std::function<void()> step) {
    new FirstPaintWatch(window, std::move(step));
}

} // namespace lx40
