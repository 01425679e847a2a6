// The port list and its shared table, the same on every platform; DetectPorts comes from the
// platform's part (PortDetect_posix.cpp, PortDetect_win32.cpp).
#include "portlist/PortDetect.h"

#include "seriallink/SystemConsole.h"

namespace lx40 {

namespace {

// Built on first use and kept until the program ends. Filling it through ListPorts takes no lock
// here.
TDetectedPortTable& SharedTable() {
    static TDetectedPortTable table;
    return table;
}

} // namespace

std::vector<PortListEntry> ListPorts(const std::string& root, const PortAliases* aliases) {
    TDetectedPortTable& table = SharedTable();
    DetectPorts(table, kHighestComNumber - 1, root, aliases);
    std::vector<PortListEntry> entries;
    // COM n sits at index n - 1. An empty name marks a slot without a port, so the numbers
    // returned can have gaps but are in ascending order.
    for (int n = 1; n <= kHighestComNumber; ++n) {
        const TDetectedPort& port = table[static_cast<std::size_t>(n - 1)];
        if (!port.Name.empty())
            entries.push_back({n, port});
    }
    return entries;
}

void ListComPorts(std::vector<std::string>& list, bool WithNames, const std::string& root,
                  const PortAliases* aliases) {
    // Lines the caller had in the list are dropped, even when no port is found.
    list.clear();
    for (const PortListEntry& entry : ListPorts(root, aliases))
        list.push_back(PortListLine(entry.number, entry.port, WithNames));
}

std::string PortListLine(int number, const TDetectedPort& port, bool withNames) {
    std::string line = ComName(number);
    if (withNames) {
        line += " - " + port.Name;
        if (!port.DevicePath.empty()) // a device path is known on Linux only
            line += " (" + port.DevicePath + ")";
    }
    return line;
}

// Detects nothing itself: the reference shows what the last ListPorts left, and the next call
// changes it underneath the holder.
const TDetectedPortTable& DetectedPorts() {
    return SharedTable();
}

std::string AccessNote(const TDetectedPort& port) {
    const std::string advice = port.Access.Describe();
    if (!port.Console)
        return advice;
    // The separator appears only when there is advice to follow the console note.
    return std::string(kConsoleNote) + (advice.empty() ? "" : "; " + advice);
}

const char* portSourceName(PortSource source) {
    // None, like a value outside the enumeration, ends at the empty string below, so the result is
    // never null.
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
