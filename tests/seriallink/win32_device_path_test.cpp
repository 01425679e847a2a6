// The Win32 path of a port name (pure, so it is checked on every platform).
#include "seriallink/PortNames.h"

#include <gtest/gtest.h>

#include <utility>

namespace lx40 {
namespace {

TEST(Win32DevicePath, PortNamesInTheirPlainFormAndTheDeviceNamespace) {
    const std::pair<const char*, const char*> cases[] = {
        {"COM1", "COM1"},
        {"COM9", "COM9"},
        {"COM03", "COM3"},
        {"COM10", "\\\\.\\COM10"},
        {"COM100", "\\\\.\\COM100"},
        {"COM256", "\\\\.\\COM256"},
        {"\\\\.\\COM3", "\\\\.\\COM3"},
        {"COM257", "COM257"},
        {"LPT1", "LPT1"},
        {"", ""},
    };
    for (const auto& [port, path] : cases)
        EXPECT_EQ(Win32DevicePath(port), path) << port;
}

} // namespace
} // namespace lx40
