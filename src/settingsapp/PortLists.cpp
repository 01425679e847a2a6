#include "settingsapp/PortLists.h"

#include "gui/SystemReasons.h"
#include "portlist/PortDetect.h"

#include <string>
#include <vector>

namespace lx40 {

namespace {

QStringList toQt(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    return list;
}

} // namespace

PortListing listSerialPorts() {
    const std::string root = SystemRoot();
    std::vector<std::string> plain;
    ListComPorts(plain, false, root);
    // A named line is the core's "COMn - <name>..." with the name as a window words it (an
    // alias's in the installed language).
    QStringList namedLines;
    for (int n = 1; n <= kHighestComNumber; ++n) {
        const TDetectedPort& port = DetectedPorts()[static_cast<std::size_t>(n - 1)];
        if (port.Name.empty())
            continue;
        const std::string head = ComName(n) + " - ";
        const std::string line = PortListLine(n, port, true);
        QString shown = QString::fromStdString(head) + PortDisplayName(port) +
                        QString::fromStdString(line.substr(head.size() + port.Name.size()));
        if (port.Console)
            shown += QLatin1Char(' ') + ConsoleMark();
        namedLines << shown;
    }
    return {toQt(plain), namedLines};
}

} // namespace lx40
