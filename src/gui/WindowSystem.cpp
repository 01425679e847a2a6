/*
 * Checks environment variables to tell whether a window can be shown, and words the message for
 * when none can.
 */
#include "gui/WindowSystem.h"

#include <cstdlib>

namespace lx40 {

namespace {
bool Set(const char* name) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as unset, so DISPLAY="" does not pass for a display.
    return value != nullptr && *value != '\0';
}
} // namespace

bool WindowSystemAvailable() {
#if defined(__unix__) && !defined(__APPLE__)
    // One of the three is enough: QT_QPA_PLATFORM=offscreen passes with no display at all.
    return Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY");
#else
    return true;
#endif
}

std::string NoWindowSystemMessage(const std::string& program, const std::string& instead) {
    return program +
           " is a window program, and no display is available here (neither DISPLAY nor "
           "WAYLAND_DISPLAY is set).\n"
           "Start it from a desktop session, or over SSH with X forwarding (ssh -X).\n" +
           (!instead.empty()
                ? instead
                : "Without a screen, the command-line tool lx40 does the same work:\n"
                  "  lx40 --help\n"
                  "  lx40 show FILE.lx4                   every setting of a settings file\n"
                  "  lx40 upload FILE.lx4 --port COM1     upload it to the display\n");
}

} // namespace lx40
