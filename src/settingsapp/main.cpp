// LX40LED: the settings tool of the LX40 LED display.
#include "gui/ProgramStart.h"
#include "settingsapp/Tlxform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    const lx40::WindowProgram program{
        {"LX40LED",
         "[--lang en] [FILE.lx4]",
         "The settings tool of the LX40 LED display (window \"LX40Set\"): edits the display's\n"
         "settings, keeps them in .lx4 files and uploads them to the display (F9). FILE.lx4 is\n"
         "opened at the start; without it the window shows the last uploaded settings.\n"
         "Without a screen, the command-line tool lx40 does the same work (lx40 --help).",
         {{"--lang en", "show the window in English"}}},
        QStringLiteral("lx40led"),
        {}};
    return lx40::runWindowProgram(argc, argv, program, [](const QStringList& arguments) {
        // At most one argument: a settings file to open; further ones are ignored.
        lx40::Tlxform window(arguments.isEmpty() ? QStringList() : QStringList{arguments.first()});
        window.show();
        return QApplication::exec();
    });
}
