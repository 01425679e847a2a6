// lx40-display: a virtual LX40 display on a pseudo terminal (or a port), for work and training
// without the hardware.
#include "displayapp/DisplayWindow.h"
#include "gui/WindowSystem.h"
#include "settings/SettingsFile.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[]) {
    if (!lx40::WindowSystemAvailable()) {
        std::fputs(lx40::NoWindowSystemMessage("lx40-display").c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lx40-display"));
    QCommandLineParser cl;
    cl.setApplicationDescription(QStringLiteral(
        "A virtual LX40 display. It opens its own pseudo terminal and shows the port the tools "
        "should use; \"Újraindítás\" opens the 6-second window in which it takes settings, the "
        "LED test and the clock."));
    cl.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Listen on this port instead (COMn or a path)."),
                                  QStringLiteral("P"));
    const QCommandLineOption old(QStringLiteral("old"),
                                 QStringLiteral("An old display: listen at 2400 baud, not 9600."));
    const QCommandLineOption settings(QStringLiteral("settings"),
                                      QStringLiteral("Start with the settings of this file."),
                                      QStringLiteral("FILE"));
    cl.addOptions({port, old, settings});
    cl.process(app);

    lx40::DisplayWindow::Options o;
    o.port = cl.value(port);
    o.old = cl.isSet(old);
    if (cl.isSet(settings)) {
        const lx40::SettingsLoad l =
            lx40::loadSettingsFile(cl.value(settings).toStdString(), std::nullopt);
        if (!l.status || !l.existed) {
            std::fprintf(stderr, "lx40-display: %s: %s\n", qPrintable(cl.value(settings)),
                         l.existed ? l.status.message.c_str() : "no such file");
            return 1;
        }
        o.stored = l.settings;
    }
    lx40::DisplayWindow w(std::move(o));
    w.show();
    // Scripts (make demo) read the path from here.
    std::printf("%s\n", qPrintable(w.portPath()));
    std::fflush(stdout);
    return app.exec();
}
