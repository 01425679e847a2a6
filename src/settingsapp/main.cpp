// LX40LED: the settings tool of the LX40 LED display.
#include "settingsapp/Tlxform.h"

#include "seriallink/PortRelease.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // A signal that ends the program during an upload (logout, kill) leaves the port free; the
    // burst itself always closes the port, also when the window is closed while it runs.
    lx40::InstallReleaseOnSignals();
    QApplication::setApplicationName(QStringLiteral("LX40LED"));
    QApplication::setApplicationDisplayName(QStringLiteral("LX40LED"));
    QApplication::setApplicationVersion(QStringLiteral(LX40_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("lx40led"));

    // The program speaks Hungarian whatever the locale: Qt's own dialogs and buttons too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_hu"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // At most one argument: a settings file to open; further ones are ignored.
    const QStringList arguments = QApplication::arguments().mid(1);
    lx40::Tlxform window(arguments.isEmpty() ? QStringList() : QStringList{arguments.first()});
    window.show();
    return app.exec();
}
