// The PC's serial ports as the settings window lists them: each port's name ("COM3") for the
// upload port list, its line ("COM3 - <display name> (<device path>)", an alias named by where
// it came from, the console's mark) for the Info page, and whether it carries the system
// console. Detection honours LX40_SYSROOT (the root of the device tree) and the LX40_PORTS /
// alias-file aliases. GUI thread (blocking reads of sysfs); an unreadable tree simply lists
// fewer ports.
#pragma once

#include <QList>
#include <QString>

namespace lx40 {

struct ListedPort {
    QString name;         // "COM3"
    QString line;         // the Info page's line, in the installed language
    bool console = false; // it carries the system console: the tools do not open it
};

QList<ListedPort> listSerialPorts();

} // namespace lx40
