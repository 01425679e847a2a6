// lx40-display: a virtual LX40 display on a pseudo terminal (or a port), for work and training
// without the hardware.
#include "displayapp/DisplayWindow.h"
#include "gui/ProgramStart.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

namespace {

// Returns 2 for bad arguments, 1 for a settings file that cannot be used, otherwise the event
// loop's result. The parser knows just the four options below; a --lang left in the list would
// count as unknown and end in 2.
int runDisplay(const QStringList& arguments) {
    QCommandLineParser cl;
    // The descriptions are empty because the help text stands in main; a value name such as P is
    // what makes an option take a value.
    const QCommandLineOption port(QStringLiteral("port"), QString(), QStringLiteral("P"));
    const QCommandLineOption scalePort(QStringLiteral("scale-port"), QString(), QStringLiteral("P"));
    const QCommandLineOption old(QStringLiteral("old"), QString());
    const QCommandLineOption settings(QStringLiteral("settings"), QString(),
                                      QStringLiteral("FILE"));
    cl.addOptions({port, scalePort, old, settings});
    // parse() skips the first item as the program's name, so the path is put in front; otherwise
    // the first option would be lost.
    if (!cl.parse(QStringList{QCoreApplication::applicationFilePath()} + arguments)) {
        std::fprintf(stderr, "lx40-display: %s (lx40-display --help)\n",
                     qPrintable(cl.errorText()));
        return 2;
    }

    lx40::DisplayWindow::Options o;
    o.port = cl.value(port);
    o.scalePort = cl.value(scalePort);
    o.old = cl.isSet(old);
    if (cl.isSet(settings)) {
        const lx40::SettingsLoad l =
            lx40::loadSettingsFile(cl.value(settings).toStdString(), std::nullopt);
        // A file named on the command line has to exist, so a missing one ends the start even when
        // the status is ok.
        if (!l.status.ok() || !l.existed) {
            std::fprintf(stderr, "lx40-display: %s: %s\n", qPrintable(cl.value(settings)),
                         l.existed ? l.status.Describe().c_str() : "no such file");
            return 1;
        }
        o.stored = l.settings;
    }
    lx40::DisplayWindow w(std::move(o));
    w.show();
    // Scripts (make demo) read the path from here.
    std::printf("%s\n", qPrintable(w.portPath()));
    // Output to a pipe is buffered and exec() runs until the window closes, so without the flush a
    // waiting script would not get the path. The line is empty when the port did not open.
    std::fflush(stdout);
    return QApplication::exec();
}

} // namespace

int main(int argc, char* argv[]) {
    const lx40::WindowProgram program{
        {"lx40-display",
         "[--port P] [--scale-port P] [--old] [--settings FILE] [--lang en]",
         "A virtual LX40 display. It opens its own pseudo terminal and shows the port the tools\n"
         "should use; \"Újraindítás\" (Restart) opens the 6-second window in which it takes\n"
         "settings, the LED test and the clock. Without a screen: lx40 monitor --pty.",
         {{"--port P", "listen on this port instead (COMn or a device path)"},
          {"--scale-port P", "read the scale's records from this port from the start"},
          {"--old", "an old display: listen at 2400 baud, not 9600"},
          {"--settings FILE", "start with the settings of this file"},
          {"--lang en", "show the window in English"}}},
        QStringLiteral("lx40-display"),
        "Without a screen, the command-line tool lx40 acts as the display:\n"
        "  lx40 monitor --pty          prints the port and an LX40_PORTS line\n"
        "  lx40 monitor --pty --json   the packets it takes, one JSON line each\n"};
    return lx40::runWindowProgram(argc, argv, program, runDisplay);
}
