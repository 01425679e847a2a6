#include "gui/ProgramStart.h"

#include "gui/FirstPaintExit.h"
#include "gui/FontFaces.h"
#include "gui/Language.h"
#include "gui/LocalPageOpener.h"
#include "gui/WindowSystem.h"
#include "seriallink/PortRelease.h"

#include <QApplication>

#include <cstdio>

namespace lx40 {

int runWindowProgram(int& argc, char** argv, const WindowProgram& program,
                     const std::function<int(const QStringList& arguments)>& run) {
    if (const std::optional<int> answered = AnswerInformationOption(argc, argv, program.usage))
        return *answered;
    if (!WindowSystemAvailable()) {
        std::fputs(NoWindowSystemMessage(program.usage.program, program.noWindowAdvice).c_str(),
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    // A signal that ends the program while it holds a port (logout, kill, Ctrl-C) leaves the
    // port free; closing a window always closes its ports.
    InstallReleaseOnSignals();
    // Every window, message box and drop-down list of the program in the windows' face; each
    // window keeps its own sizes.
    useWindowFace();
    // Hungarian unless `--lang en` or LX40_LANG=en chooses English; that option is taken off.
    const QStringList arguments =
        setUpProgram(QString::fromStdString(program.usage.program), program.desktopEntry);
    // The guide's pages: a launcher that fails after it started is reported, not lost.
    installLocalPageOpener();
    (new FirstPaintExit(&app))->installIfAsked();
    return run(arguments);
}

} // namespace lx40
