// The start every window program shares, in this order: --help and --version answered on the
// terminal (with or without a display), a plain refusal where no window can be shown, the Qt
// application, the release of the ports the program holds when SIGINT, SIGTERM or SIGHUP ends
// it, and the language. Called once, from main.
#pragma once

#include "gui/ProgramInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

namespace lx40 {

struct WindowProgram {
    ProgramUsage usage;         // its name is the application's name too
    QString desktopEntry;       // the desktop entry and icon: "lx40led"
    std::string noWindowAdvice; // what does the work without a screen (may be empty)
};

// Starts the program and then runs `run` with its arguments (the language option taken off),
// which shows the window and returns QApplication::exec(). Returns the program's exit code: that
// of an information option or of the refusal, else what `run` returns.
int runWindowProgram(int& argc, char** argv, const WindowProgram& program,
                     const std::function<int(const QStringList& arguments)>& run);

} // namespace lx40
