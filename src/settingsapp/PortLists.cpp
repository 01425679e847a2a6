#include "settingsapp/PortLists.h"

#include "seriallink/PortDetect.h"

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
    return {toQt(plain), toQt(named)};
}

} // namespace lx40
