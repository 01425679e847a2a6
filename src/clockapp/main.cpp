// LX40Time: sets the clock of the LX40 display over a serial port.
#include "clockapp/TForm1.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LX40Time"));
    // The menu entry and icon installed with the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("lx40time"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lx40time")));
    TForm1 form;
    form.show();
    return app.exec();
}
