/*
 * Gathers the caller's own number and those of the listed ports in an ordered set, which sorts
 * them and drops duplicates, then joins them into one alias string; names without a COM number are
 * skipped.
 */
#include "virtualport/VirtualPortAliases.h"

#include "portlist/PortDetect.h"
#include "seriallink/PortNames.h"

#include <set>
#include <vector>

namespace lx40 {

std::string virtualPortAliases(const std::string& path, const std::string& root, int ownNumber) {
    std::vector<std::string> listed;
    ListComPorts(listed, false, root);
    std::set<int> numbers{ownNumber};
    for (const std::string& name : listed)
        if (const auto n = ComNumberOf(name))
            numbers.insert(*n);
    std::string value;
    for (int n : numbers)
        value += (value.empty() ? "COM" : ";COM") + std::to_string(n) + "=" + path;
    return value;
}

} // namespace lx40
