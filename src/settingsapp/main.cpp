// LX40LED: the settings tool of the LX40 LED display.
#include "gui/Language.h"
#include "settingsapp/Tlxform.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // Hungarian unless `--lang en` or LX40_LANG=en chooses English; that option is taken off.
    const QStringList arguments =
        lx40::setUpProgram(QStringLiteral("LX40LED"), QStringLiteral("lx40led"));

    // At most one argument: a settings file to open; further ones are ignored.
    lx40::Tlxform window(arguments.isEmpty() ? QStringList() : QStringList{arguments.first()});
    window.show();
    return app.exec();
}
