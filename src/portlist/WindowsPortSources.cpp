/*
 * Fills the port table from what a WinPortSystem reports, without calling Windows itself.
 * DetectWindowsPorts clears the entries, then asks device setup, the serial service's registry
 * lists and, when needed, the print spooler. Each source turns a port name into a table index and
 * adds to that shared entry only what it still lacks, so the order of the sources decides which
 * name and resources stay. Resources arrive either decoded or as raw registry lists, which
 * ApplyRawResourceList takes apart.
 */
#include "portlist/WindowsPortSources.h"

#include "system/ParseInteger.h"

#include <cstring>

namespace lx40 {

namespace {

const std::string kPrefix = "COM";
const std::string kServiceName = "Serial";
const std::string kControlSet = "SYSTEM\\CurrentControlSet\\";

// A source writes a name only into an entry that has none yet.
void NameEntry(TDetectedPort& entry, const std::string& name, PortSource source) {
    if (!entry.Name.empty())
        return;
    // Source is set together with the name, so it tells who named the entry, even when its
    // resources came from elsewhere.
    entry.Name = name;
    entry.Source = source;
}

// Address range, DMA channel and interrupt are filled independently, and the first of each kind
// stays. A device's second address range therefore changes nothing.
void ApplyDevResource(TDetectedPort& entry, const WinDevResource& r) {
    switch (r.kind) {
    case WinDevResource::Io:
        if (entry.IOLength == 0) {
            entry.IOBase = r.base;
            // The end address belongs to the range: 0x3F8 to 0x3FF gives 7 + 1 = 8.
            entry.IOLength = static_cast<std::uint32_t>(r.end) - static_cast<std::uint32_t>(r.base) + 1;
        }
        break;
    case WinDevResource::Dma:
        if (!entry.HasDMA) {
            entry.HasDMA = true;
            entry.DMA = r.value;
        }
        break;
    case WinDevResource::Irq:
        if (!entry.HasIRQ) {
            entry.HasIRQ = true;
            entry.IRQ = r.value;
        }
        break;
    }
}

// A string value, or nullopt when it is missing or of another type.
std::optional<std::string> ReadString(WinPortSystem& sys, const std::string& key,
                                      const std::string& name) {
    const auto v = sys.ReadValue(key, name);
    if (!v || v->kind != WinRegValue::String)
        return std::nullopt;
    return v->text;
}

void ReadResourceList(WinPortSystem& sys, TDetectedPort& entry, const std::string& key,
                      const std::string& name) {
    // A missing value or one that is not binary leaves the entry as it was; the port still counts
    // as found.
    const auto v = sys.ReadValue(key, name);
    if (v && v->kind == WinRegValue::Binary)
        ApplyRawResourceList(entry, v->bytes, kPartialDescriptorSize);
}

bool DetectBySetupApi(TDetectedPortTable& table, int highest, WinPortSystem& sys) {
    const auto ports = sys.SetupPorts();
    if (!ports)
        return false;
    bool found = false;
    for (const WinSetupPort& p : *ports) {
        const auto index = AcceptPortName(p.portName, kPrefix, highest);
        if (!index)
            continue;
        found = true;
        TDetectedPort& entry = table[static_cast<std::size_t>(*index)];
        // An empty name would mark the entry as having no port, so the port name steps in when
        // there is no display name.
        NameEntry(entry, p.displayName.empty() ? p.portName : p.displayName, PortSource::Setup);
        for (const WinDevResource& r : p.resources)
            ApplyDevResource(entry, r);
    }
    return found;
}

// Reads one device instance from its own key below Enum. The port name lies in the Device
// Parameters subkey, the friendly name in the device key itself and the resources in Control.
bool DetectByEnumKey(TDetectedPortTable& table, int highest, WinPortSystem& sys,
                     const std::string& instance) {
    const std::string deviceKey = kControlSet + "Enum\\" + instance;
    const auto portName = ReadString(sys, deviceKey + "\\Device Parameters", "PortName");
    if (!portName)
        return false;
    // The first three characters are taken for the prefix and not compared.
    const std::string_view number =
        portName->size() > 3 ? std::string_view(*portName).substr(3) : std::string_view{};
    // "COM3" leaves "3" and gives index 2. Text that yields no number becomes 0 - 1 = -1 and is
    // refused below.
    const int index = ParseInteger(number).value_or(0) - 1;
    if (index < 0 || index > highest)
        return false;
    TDetectedPort& entry = table[static_cast<std::size_t>(index)];
    const std::string display = ReadString(sys, deviceKey, "FriendlyName").value_or("");
    NameEntry(entry, display.empty() ? *portName : display, PortSource::Registry);
    ReadResourceList(sys, entry, deviceKey + "\\Control", "AllocConfig");
    return true;
}

// Finds ports through a device map, a key whose values each hold a port name as data, and then
// looks for their resources in the resource map.
bool DetectByDeviceMap(TDetectedPortTable& table, int highest, WinPortSystem& sys,
                       const std::string& deviceName, const std::string& resourceMap,
                       const std::string& deviceMap) {
    if (!sys.KeyExists(deviceMap))
        return false;
    bool found = false;
    for (const std::string& valueName : sys.ValueNames(deviceMap)) {
        const auto value = ReadString(sys, deviceMap, valueName);
        if (!value)
            continue;
        // The data may be a path, of which only the part after the last backslash counts:
        // "\DosDevices\COM1" gives COM1, while a plain "COM3" stays whole.
        const auto slash = value->rfind('\\');
        const std::string port = slash == std::string::npos ? *value : value->substr(slash + 1);
        const auto index = AcceptPortName(port, kPrefix, highest);
        if (!index)
            continue;
        found = true;
        TDetectedPort& entry = table[static_cast<std::size_t>(*index)];
        NameEntry(entry, port, PortSource::Registry);
        // Port 1 goes with \Device\Serial0.Raw.
        const std::string raw = deviceName + std::to_string(*index) + ".Raw";
        // The subkey holding this device's value is not known beforehand, so all are searched. If
        // several have one, the earlier list wins, since only missing resources are filled.
        for (const std::string& sub : sys.SubkeyNames(resourceMap)) {
            const std::string key = resourceMap + "\\" + sub;
            if (sys.ReadValue(key, raw))
                ReadResourceList(sys, entry, key, raw);
        }
    }
    return found;
}

bool DetectByService(TDetectedPortTable& table, int highest, WinPortSystem& sys) {
    const std::string enumKey = kControlSet + "Services\\" + kServiceName + "\\Enum";
    if (!sys.KeyExists(enumKey))
        return false;
    const auto count = sys.ReadValue(enumKey, "Count");
    // A missing Count, or one that is not an integer, gives 0, so no instance is read.
    const std::uint32_t n = count && count->kind == WinRegValue::Integer ? count->number : 0;
    bool found = false;
    // The instances are values named "0", "1" and so on. The upper limit keeps a damaged Count
    // from causing billions of registry reads; a gap in the numbering is only skipped.
    for (std::uint32_t i = 0; i < n && i < 10000; ++i) {
        const auto instance = ReadString(sys, enumKey, std::to_string(i));
        if (!instance)
            continue;
        bool byThis = false;
        // The two legacy names are looked up in a device map, which can list several ports; any
        // other instance is read from its own Enum key as a single port.
        if (instance->find("LEGACY_PARPORT") != std::string::npos) {
            byThis = DetectByDeviceMap(table, highest, sys, "\\Device\\ParallelPort",
                                       "HARDWARE\\RESOURCEMAP\\LOADED PARALLEL DRIVER RESOURCES",
                                       "HARDWARE\\DEVICEMAP\\PARALLEL PORTS");
        } else if (instance->find("LEGACY_SERIAL") != std::string::npos) {
            byThis = DetectByDeviceMap(table, highest, sys, "\\Device\\Serial",
                                       "HARDWARE\\RESOURCEMAP\\LOADED SERIAL DRIVER RESOURCES",
                                       "HARDWARE\\DEVICEMAP\\SERIALCOMM");
        } else {
            byThis = DetectByEnumKey(table, highest, sys, *instance);
        }
        // The lookup has already run before this line, so an earlier success does not keep later
        // instances from being read.
        found = found || byThis;
    }
    return found;
}

bool DetectBySpooler(TDetectedPortTable& table, int highest, WinPortSystem& sys) {
    const auto ports = sys.SpoolerPorts();
    if (!ports)
        return false;
    bool found = false;
    for (const WinSpoolerPort& p : *ports) {
        std::string name = p.name; // "COM1:" becomes COM1
        // A name without digits, such as "FILE:", shrinks to nothing and is refused by
        // AcceptPortName.
        while (!name.empty() && (name.back() < '0' || name.back() > '9'))
            name.pop_back();
        const auto index = AcceptPortName(name, kPrefix, highest);
        if (!index)
            continue;
        found = true;
        // A description "Communications Port" for COM1 gives "Communications Port (COM1)". The
        // spooler reports no resources, so only the name is set.
        NameEntry(table[static_cast<std::size_t>(*index)], p.description + " (" + name + ")",
                  PortSource::Spooler);
    }
    return found;
}

// Copies because a value inside the byte string may not be aligned for its type. The caller must
// have checked that at plus the size of T lies within bytes.
template <class T> T Load(std::string_view bytes, std::size_t at) {
    T v{};
    std::memcpy(&v, bytes.data() + at, sizeof v);
    return v;
}

} // namespace

// Turns a port name into a table index; highest is an index too, not a port number. "COM1" gives 0
// and "COM256" gives 255, while "COM0" gives -1 and is refused. The prefix is compared with case.
std::optional<int> AcceptPortName(std::string_view name, std::string_view prefix, int highest) {
    if (name.size() < prefix.size() || name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const int index = ParseInteger(name.substr(prefix.size())).value_or(0) - 1;
    if (index < 0 || index > highest)
        return std::nullopt;
    return index;
}

void ApplyRawResourceList(TDetectedPort& entry, std::string_view bytes, std::size_t partialSize) {
    // CM_RESOURCE_LIST: a count, then full descriptors: interface type, bus number, version,
    // revision, a count, then that many partial descriptors (type, share, flags, data at 4).
    constexpr std::size_t kFullHeader = 16;
    // The count needs 4 bytes. A partial descriptor must have at least 16, because the port case
    // reads 4 bytes at offset 12.
    if (bytes.size() < 4 || partialSize < 16)
        return;
    const std::uint32_t fullCount = Load<std::uint32_t>(bytes, 0);
    std::size_t at = 4;
    for (std::uint32_t f = 0; f < fullCount; ++f) {
        // at never passes the end, since each advance is checked first; the unsigned subtraction
        // therefore cannot wrap.
        if (bytes.size() - at < kFullHeader)
            return;
        const std::uint32_t partialCount = Load<std::uint32_t>(bytes, at + 12);
        at += kFullHeader;
        // Dividing the space left avoids the overflow that multiplying a huge count could cause.
        // With 40 bytes left and descriptors of 16, up to 2 are accepted.
        if (partialCount > (bytes.size() - at) / partialSize)
            return; // a descriptor that does not fit is ignored, and so is all after it
        // at moves along with p, so after the last partial descriptor it stands at the next full
        // one.
        for (std::uint32_t p = 0; p < partialCount; ++p, at += partialSize) {
            switch (static_cast<unsigned char>(bytes[at])) {
            case 1: // port: 64-bit start, 32-bit length
                if (entry.IOLength == 0) {
                    // The length is stored as such here, so nothing is added to it, unlike in
                    // ApplyDevResource.
                    entry.IOBase = Load<std::uint64_t>(bytes, at + 4);
                    entry.IOLength = Load<std::uint32_t>(bytes, at + 12);
                }
                break;
            case 2: // interrupt: level
                if (!entry.HasIRQ) {
                    entry.HasIRQ = true;
                    entry.IRQ = Load<std::uint32_t>(bytes, at + 4);
                }
                break;
            case 4: // DMA: channel
                if (!entry.HasDMA) {
                    entry.HasDMA = true;
                    entry.DMA = Load<std::uint32_t>(bytes, at + 4);
                }
                break;
            default:
                break;
            }
        }
    }
}

bool DetectWindowsPorts(TDetectedPortTable& table, int highest, WinPortSystem& system) {
    if (highest >= kHighestComNumber)
        highest = kHighestComNumber - 1;
    // Entries above highest keep their old contents. A negative highest clears nothing, and every
    // port name is then refused.
    for (int i = 0; i <= highest; ++i)
        table[static_cast<std::size_t>(i)] = TDetectedPort{};
    // Both sources run whatever the first one finds: setup's display names take precedence, and
    // the service can still add resources that setup did not give.
    const bool bySetup = DetectBySetupApi(table, highest, system);
    const bool byService = DetectByService(table, highest, system);
    bool bySpooler = false;
    // On the NT family the spooler is only a last resort, when neither source accepted a port; on
    // older systems it is always asked and can add ports the others missed.
    if (!system.IsNtFamily() || (!bySetup && !byService))
        bySpooler = DetectBySpooler(table, highest, system);
    return bySetup || byService || bySpooler;
}

} // namespace lx40
