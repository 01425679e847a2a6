// bare-window: a plain Qt 6 window of a given size with nothing in it, the yardstick of
// bench/window_start.sh (how long a window program takes to map its window).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare-window"));
    const int width = argc > 2 ? QString::fromLocal8Bit(argv[1]).toInt() : 981;
    const int height = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 605;
    window.resize(width, height);
    window.show();
    return app.exec();
}
