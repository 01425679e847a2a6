// bare-window: a plain Qt 6 window of a given size, empty or with one label, the yardstick of
// bench/window_start.sh (how long a window program takes to map its window).
// usage: bare-window [WIDTH HEIGHT] [--label]
// With LX40_EXIT_AT_FIRST_PAINT set it ends once its first paint event has been handled.
#include "gui/FirstPaintExit.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    lx40::FirstPaintExit exitAtPaint;
    exitAtPaint.installIfAsked();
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
