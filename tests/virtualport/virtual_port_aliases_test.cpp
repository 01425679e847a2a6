// The aliases the monitor prints: every port the tools list on the PC, and the monitor's own
// COM200, lead to its pseudo terminal, so that a tool's preselected port never is a real one.
#include "virtualport/VirtualPortAliases.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace lx40;

namespace {

const std::string kTty = std::string(LX40_FIXTURES_DIR) + "/tty/";

TEST(VirtualPortAliases, EveryListedPortAndTheOwnNumberNameThePseudoTerminal) {
    // No alias file of the user (the fixture folder has none).
    ::setenv("XDG_CONFIG_HOME", kTty.c_str(), 1);
    ::setenv("HOME", kTty.c_str(), 1);
    struct Case {
        const char* root;
        const char* environment; // LX40_PORTS, nullptr for none
        int own;
        const char* expected;
    };
    const Case cases[] = {
        // A PC with a built-in port, a USB adapter and an ACM device.
        {"oldkernel", nullptr, 200,
         "COM1=/dev/pts/9;COM33=/dev/pts/9;COM65=/dev/pts/9;COM200=/dev/pts/9"},
        // The own number among the listed ones appears once.
        {"oldkernel", nullptr, 33, "COM1=/dev/pts/9;COM33=/dev/pts/9;COM65=/dev/pts/9"},
        // Ports the user aliased elsewhere are listed, so they are led to the display too.
        {"missing-root", "COM7=/dev/ttyUSB3", 200, "COM7=/dev/pts/9;COM200=/dev/pts/9"},
        {"missing-root", nullptr, 200, "COM200=/dev/pts/9"},
    };
    for (const Case& c : cases) {
        if (c.environment)
            ::setenv("LX40_PORTS", c.environment, 1);
        else
            ::unsetenv("LX40_PORTS");
        EXPECT_EQ(virtualPortAliases("/dev/pts/9", kTty + c.root, c.own), c.expected)
            << c.root << " " << (c.environment ? c.environment : "");
    }
    ::unsetenv("LX40_PORTS");
}

} // namespace
