// Port detection on Windows: three sources asked in a fixed order, merged into the table of 256
// ports (the first source that names a port wins, as do the first I/O range, interrupt and
// DMA channel that reach an entry). The sources are the device-setup services (devices of the
// Ports class and their "PortName"), the serial service's device list in the registry (with
// the legacy device maps), and the print spooler's port list, which on the NT family is asked
// only when the first two found nothing. The platform is reached through WinPortSystem, so the
// rules run against a fake system in tests on any platform. One thread at a time.
#pragma once

#include "portlist/PortDetect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx40 {

// A registry value under HKEY_LOCAL_MACHINE, by its type.
struct WinRegValue {
    enum Kind { String, Integer, Binary, Other } kind = Other;
    std::string text;        // String (REG_SZ, REG_EXPAND_SZ), without its terminating zero
    std::uint32_t number = 0; // Integer (REG_DWORD)
    std::string bytes;        // Binary (REG_BINARY, REG_RESOURCE_LIST, ...)
};

// A resource the configuration manager allocated to a device.
struct WinDevResource {
    enum Kind { Io, Dma, Irq } kind = Io;
    std::uint64_t base = 0; // Io: first address
    std::uint64_t end = 0;  // Io: last address
    std::uint32_t value = 0; // Dma: channel; Irq: interrupt number
};

// A present device of the Ports setup class whose hardware key was read.
struct WinSetupPort {
    std::string displayName; // friendly name, else description, else empty
    std::string portName;    // its "PortName" value
    std::vector<WinDevResource> resources;
};

// A record of the spooler's port list.
struct WinSpoolerPort {
    std::string name;        // "COM1:"
    std::string description; // "Serial Port"
};

class WinPortSystem {
public:
    virtual ~WinPortSystem() = default;
    // Devices of the Ports class, or nullopt when the setup services are missing or refused.
    virtual std::optional<std::vector<WinSetupPort>> SetupPorts() = 0;
    // Registry under HKEY_LOCAL_MACHINE; missing keys and values read as nullopt or empty.
    virtual std::optional<WinRegValue> ReadValue(const std::string& key, const std::string& name) = 0;
    virtual std::vector<std::string> ValueNames(const std::string& key) = 0;
    virtual std::vector<std::string> SubkeyNames(const std::string& key) = 0;
    virtual bool KeyExists(const std::string& key) = 0;
    // The spooler's port list, or nullopt when it cannot be had.
    virtual std::optional<std::vector<WinSpoolerPort>> SpoolerPorts() = 0;
    // True on the NT family of Windows.
    virtual bool IsNtFamily() = 0;
};

// Resets entries 0..highest and runs the three sources. True when any accepted a port name.
bool DetectWindowsPorts(TDetectedPortTable& table, int highest, WinPortSystem& system);

// The index of a port name with the prefix ("COM"), or nullopt when rejected: the prefix
// exactly (case matters), then a number that converts, 1..highest + 1.
std::optional<int> AcceptPortName(std::string_view name, std::string_view prefix, int highest);

// Applies a raw resource list (the kernel's CM_RESOURCE_LIST bytes) to an entry: the first I/O
// port range, interrupt level and DMA channel that reach it stay. partialSize is the size of
// one partial descriptor in the running system's layout (16 on 32-bit, 20 on 64-bit Windows).
void ApplyRawResourceList(TDetectedPort& entry, std::string_view bytes, std::size_t partialSize);

// The size of a partial resource descriptor on the system this program is built for.
inline constexpr std::size_t kPartialDescriptorSize = sizeof(void*) == 8 ? 20 : 16;

} // namespace lx40
