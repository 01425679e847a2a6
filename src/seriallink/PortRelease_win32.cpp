// Windows keeps no lock files and no exclusive flag that outlive a program: the system closes
// every handle of a program that ends, by Ctrl+C too, and that frees its ports. So there is
// nothing to register and nothing to release.
#include "seriallink/PortRelease.h"

namespace lx40 {

int RegisterOpenPort(int, bool, const char*) {
    return -1;
}

void UnregisterOpenPort(int) {}

void InstallReleaseOnSignals() {}

void ReleaseOpenPorts() {}

} // namespace lx40
