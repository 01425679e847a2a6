// LX40Time: sets the clock of the LX40 display over a serial port.
#include "clockapp/TForm1.h"
#include "gui/ProgramStart.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[]) {
    const lx40::WindowProgram program{
        {"LX40Time",
         "[--lang en]",
         "Sets the clock of the LX40 LED display over a serial port: the hour and minute\n"
         "chosen in the window (the PC's time by default) go to the display when it has just\n"
         "restarted. Without a screen: lx40 time [H:MM] --port COMn.",
         {{"--lang en", "show the window in English"}}},
        QStringLiteral("lx40time"),
        {}};
    return lx40::runWindowProgram(argc, argv, program, [](const QStringList&) {
        // The menu entry and icon installed with the program.
        QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lx40time")));
        TForm1 form;
        form.show();
        return QApplication::exec();
    });
}
