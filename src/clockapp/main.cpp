// LX40Time: sets the clock of the LX40 display over a serial port.
#include "clockapp/TForm1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("LX40Time"));
    QGuiApplication::setDesktopFileName(QStringLiteral("lx40time"));
    TForm1 form;
    form.show();
    return app.exec();
}
