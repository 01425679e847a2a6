#include "gui/ProgramStart.h"

#include "gui/FontFaces.h"
#include "gui/Language.h"
#include "gui/LocalPageOpener.h"
#include "gui/WindowSystem.h"
#include "seriallink/PortRelease.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>

namespace lx40 {

namespace {

// Ends the program once its first paint event has been handled: bench/window_start.sh counts
// the instructions a window program takes up to its first paint (LX40_EXIT_AT_FIRST_PAINT=1).
class FirstPaintExit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            QCoreApplication::instance()->removeEventFilter(this);
            QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};

} // namespace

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
    if (qEnvironmentVariableIsSet("LX40_EXIT_AT_FIRST_PAINT"))
        app.installEventFilter(new FirstPaintExit(&app));
    return run(arguments);
}

} // namespace lx40
