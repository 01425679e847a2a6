// LX40LED: the settings tool of the LX40 LED display.
#include "gui/Language.h"
#include "gui/ProgramInfo.h"
#include "gui/WindowSystem.h"
#include "settingsapp/Tlxform.h"

#include "seriallink/PortRelease.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    // --help and --version are answered on the terminal, with or without a display.
    const lx40::ProgramUsage usage{
        "LX40LED",
        "[--lang en] [FILE.lx4]",
        "The settings tool of the LX40 LED display (window \"LX40Set\"): edits the display's\n"
        "settings, keeps them in .lx4 files and uploads them to the display (F9). FILE.lx4 is\n"
        "opened at the start; without it the window shows the last uploaded settings.\n"
        "Without a screen, the command-line tool lx40 does the same work (lx40 --help).",
        {{"--lang en", "show the window in English"}}};
    if (const std::optional<int> answered = lx40::AnswerInformationOption(argc, argv, usage))
        return *answered;
    if (!lx40::WindowSystemAvailable()) {
        std::fputs(lx40::NoWindowSystemMessage("LX40LED").c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // A signal that ends the program during an upload (logout, kill) leaves the port free; the
    // burst itself always closes the port, also when the window is closed while it runs.
    lx40::InstallReleaseOnSignals();
    // Hungarian unless `--lang en` or LX40_LANG=en chooses English; that option is taken off.
    const QStringList arguments =
        lx40::setUpProgram(QStringLiteral("LX40LED"), QStringLiteral("lx40led"));

    // At most one argument: a settings file to open; further ones are ignored.
    lx40::Tlxform window(arguments.isEmpty() ? QStringList() : QStringList{arguments.first()});
    window.show();
    return app.exec();
}
