// What the settings window's tests run it in: a raw pseudo terminal standing for the display's
// port (COM7, a support/PtyPair with its slave kept open and raw), an empty device tree, the
// config folder and tool settings file in a temporary folder, and a window shown with its
// deferred start-up done.
#pragma once

#include "settingsapp/Tlxform.h"
#include "support/PtyPair.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace lx40::test {

// What arrived at the far end of `line`: up to `expected` bytes, waiting up to 5 s for each
// (0: whatever is there now).
inline QByteArray readFarEnd(const PtyPair& line, int expected) {
    return QByteArray::fromStdString(expected > 0 ? line.ReadSome(std::size_t(expected), 5000)
                                                  : line.ReadAvailable());
}

// The programs' surroundings for a test: an empty device tree below `dir`, no alias file of
// the user, COM7 the pseudo terminal at `slavePath`, the tool settings file `iniPath`.
inline void useTestSurroundings(const QTemporaryDir& dir, const QString& slavePath,
                                const QString& iniPath) {
    const QString root = dir.filePath(QStringLiteral("sysroot"));
    QDir().mkpath(root);
    qputenv("LX40_SYSROOT", root.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("LX40_PORTS", QStringLiteral("COM7=%1").arg(slavePath).toLocal8Bit());
    qputenv("LX40LED_INI", iniPath.toLocal8Bit());
}

// Shows the window and waits until it is exposed and its deferred start-up has run.
inline std::unique_ptr<Tlxform> shownAndStarted(std::unique_ptr<Tlxform> window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    if (!QTest::qWaitFor([&] { return window->startupDone(); }, 10000))
        qWarning("deferred start-up did not run");
    return window;
}

} // namespace lx40::test
