// The port list and its shared table, the same on every platform; DetectPorts and
// PortListLine come from the platform's part (PortDetect_posix.cpp, PortDetect_win32.cpp).
#include "portlist/PortDetect.h"

#include "seriallink/SystemConsole.h"

namespace lx40 {

namespace {

TDetectedPortTable& SharedTable() {
    static TDetectedPortTable table;
    return table;
}

} // namespace

void ListComPorts(std::vector<std::string>& list, bool WithNames, const std::string& root,
                  const PortAliases* aliases) {
    list.clear();
    TDetectedPortTable& table = SharedTable();
    DetectPorts(table, kHighestComNumber - 1, root, aliases);
    for (int n = 1; n <= kHighestComNumber; ++n) {
        const TDetectedPort& port = table[static_cast<std::size_t>(n - 1)];
        if (!port.Name.empty())
            list.push_back(PortListLine(n, port, WithNames));
    }
}

const TDetectedPortTable& DetectedPorts() {
    return SharedTable();
}

std::string AccessNote(const TDetectedPort& port) {
    const std::string advice = port.Access.Describe();
    if (!port.Console)
        return advice;
    return std::string(kConsoleNote) + (advice.empty() ? "" : "; " + advice);
}

const char* portSourceName(PortSource source) {
    switch (source) {
    case PortSource::None:
        break;
    case PortSource::Sysfs:
        return "sysfs";
    case PortSource::Alias:
        return "alias";
    case PortSource::Setup:
        return "setup";
    case PortSource::Registry:
        return "registry";
    case PortSource::Spooler:
        return "spooler";
    }
    return "";
}

} // namespace lx40
