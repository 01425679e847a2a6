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
    std::vector<std::string> named;
    ListComPorts(plain, false, root);
    ListComPorts(named, true, root);
    // A named line is "COMn - <name>"; the name may be a text of our own ("alias from ..."),
    // shown in the installed language.
    QStringList namedLines;
    for (const QString& line : toQt(named)) {
        const qsizetype dash = line.indexOf(QStringLiteral(" - "));
        QString shown = dash < 0 ? line : line.left(dash + 3) + SystemText(line.mid(dash + 3));
        if (IsConsolePortName(line.left(dash < 0 ? line.size() : dash)))
            shown += QLatin1Char(' ') + ConsoleMark();
        namedLines << shown;
    }
    return {toQt(plain), namedLines};
}

} // namespace lx40
