/*
 * Turns the serial ports found by ListPorts into name, display line and console flag, in the order
 * ListPorts gives them.
 */
#include "settingsapp/PortLists.h"

#include "gui/SystemReasons.h"
#include "portlist/PortDetect.h"

namespace lx40 {

QList<ListedPort> listSerialPorts() {
    QList<ListedPort> listed;
    for (const PortListEntry& entry : ListPorts(SystemRoot())) {
        ListedPort port;
        port.name = QString::fromStdString(ComName(entry.number));
        port.console = entry.port.Console;
        port.line = port.name + QStringLiteral(" - ") + PortDisplayName(entry.port);
        // An entry without a device path gets no empty brackets after its display name.
        if (!entry.port.DevicePath.empty())
            port.line += QStringLiteral(" (%1)").arg(QString::fromStdString(entry.port.DevicePath));
        if (port.console)
            port.line += QLatin1Char(' ') + ConsoleMark();
        listed << port;
    }
    return listed;
}

} // namespace lx40
