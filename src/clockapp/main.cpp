// LX40Time: sets the clock of the LX40 display over a serial port.
#include "clockapp/TForm1.h"
#include "gui/Language.h"
#include "gui/ProgramInfo.h"
#include "gui/WindowSystem.h"

#include "seriallink/PortRelease.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

int main(int argc, char* argv[]) {
    // --help and --version are answered on the terminal, with or without a display.
    const lx40::ProgramUsage usage{
        "LX40Time",
        "[--lang en]",
        "Sets the clock of the LX40 LED display over a serial port: the hour and minute\n"
        "chosen in the window (the PC's time by default) go to the display when it has just\n"
        "restarted. Without a screen: lx40 time [H:MM] --port COMn.",
        {{"--lang en", "show the window in English"}}};
    if (const std::optional<int> answered = lx40::AnswerInformationOption(argc, argv, usage))
        return *answered;
    if (!lx40::WindowSystemAvailable()) {
        std::fputs(lx40::NoWindowSystemMessage("LX40Time").c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // A signal that ends the program during an upload (logout, kill) leaves the port free; the
    // burst itself always closes the port, also when the window is closed while it runs.
    lx40::InstallReleaseOnSignals();
    // Hungarian unless `--lang en` or LX40_LANG=en chooses English.
    lx40::setUpProgram(QStringLiteral("LX40Time"), QStringLiteral("lx40time"));
    // The menu entry and icon installed with the program.
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("lx40time")));
    TForm1 form;
    form.show();
    return app.exec();
}
