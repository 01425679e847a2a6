// bare-window: a plain Qt 6 window of a given size, empty or with one label, the yardstick of
// bench/window_start.sh (how long a window program takes to map its window).
// usage: bare-window [WIDTH HEIGHT] [--label]
// With LX40_EXIT_AT_FIRST_PAINT set it ends once its first paint event has been handled.
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

class FirstPaintExit : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    FirstPaintExit exitAtPaint;
    if (qEnvironmentVariableIsSet("LX40_EXIT_AT_FIRST_PAINT"))
        app.installEventFilter(&exitAtPaint);
    const QStringList arguments = QApplication::arguments();
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare-window"));
    const int width = arguments.size() > 2 ? arguments[1].toInt() : 981;
    const int height = arguments.size() > 2 ? arguments[2].toInt() : 605;
    if (arguments.contains(QStringLiteral("--label"))) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Mérleg elnevezése:"), &window));
    }
    window.resize(width, height);
    window.show();
    return app.exec();
}
