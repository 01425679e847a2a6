// What the settings window's tests run it in: a raw pseudo terminal standing for the display's
// port (COM7), an empty device tree, the config folder and tool settings file in a temporary
// folder, and a window shown with its deferred start-up done.
#pragma once

#include "settingsapp/Tlxform.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <memory>

namespace lx40::test {

// A pseudo terminal whose slave is the port the window opens; the test reads at the master.
// The slave side is raw, so bytes arrive as written. Both ends are closed with the object.
class FarEnd {
public:
    FarEnd() = default;
    ~FarEnd() {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    FarEnd(const FarEnd&) = delete;
    FarEnd& operator=(const FarEnd&) = delete;

    // False when no pseudo terminal could be made.
    bool Open() {
        char name[256] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) != 0)
            return false;
        slavePath = QString::fromLocal8Bit(name);
        termios raw{};
        ::tcgetattr(slave, &raw);
        ::cfmakeraw(&raw);
        ::tcsetattr(slave, TCSANOW, &raw);
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        return true;
    }

    // What arrived: up to `expected` bytes within about 5 s (0: whatever is there now).
    QByteArray Read(int expected) {
        QByteArray got;
        for (int rounds = 0; rounds < 100; ++rounds) {
            pollfd p{master, POLLIN, 0};
            const int ready = ::poll(&p, 1, expected > 0 ? 50 : 0);
            if (ready > 0) {
                char buf[512];
                const ssize_t n = ::read(master, buf, sizeof buf);
                if (n > 0)
                    got.append(buf, n);
            }
            if (expected == 0 ? ready <= 0 : got.size() >= expected)
                break;
        }
        return got;
    }

    int master = -1;
    int slave = -1;
    QString slavePath;
};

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
