// Windows lists no console ttys: nothing is refused.
#include "seriallink/SystemConsole.h"

namespace lx40 {

std::vector<ConsoleTty> ConsoleTtys(const RootedFs&) {
    return {};
}
bool IsConsoleDevice(const std::string&, const std::vector<ConsoleTty>&) {
    return false;
}
std::vector<ConsoleTty> SystemConsoleTtys() {
    return {};
}
CommError CheckConsoleClaim(const std::string&, const std::string&) {
    return {};
}

} // namespace lx40
