// LX40Time: sets the clock of the LX40 display over a serial port.
#include "clockapp/TForm1.h"
#include "gui/Language.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Hungarian unless `--lang en` or LX40_LANG=en chooses English.
    lx40::setUpProgram(QStringLiteral("LX40Time"), QStringLiteral("lx40time"));
    // The menu entry and icon installed with the program.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lx40time")));
    TForm1 form;
    form.show();
    return app.exec();
}
