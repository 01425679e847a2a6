// The Windows port sources and their merge, acceptance and version rules, against a fake system
// (a registry as a map, the Setup API and spooler lists as plain vectors).
#include "portlist/WindowsPortSources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace lx40 {
namespace {

// Answers the detection code from plain members that a test fills in beforehand. An unset setup or
// spooler list stands for a source that is not available, which differs from one that is present
// and empty. Registry keys are full paths in one flat map, without a root key in front.
class FakeSystem : public WinPortSystem {
public:
    std::optional<std::vector<WinSetupPort>> setup;
    std::optional<std::vector<WinSpoolerPort>> spooler;
    bool nt = true;
    // key -> value name -> value, in the order given.
    std::map<std::string, std::vector<std::pair<std::string, WinRegValue>>> registry;
    int spoolerAsked = 0;

    // Storing a value creates its key. A second value of the same name is appended and does not
    // replace the first, and ReadValue returns the first match, so the older one stays in effect.
    // The same holds for Integer and Binary.
    void String(const std::string& key, const std::string& name, const std::string& text) {
        WinRegValue v;
        v.kind = WinRegValue::String;
        v.text = text;
        registry[key].emplace_back(name, v);
    }
    void Integer(const std::string& key, const std::string& name, std::uint32_t n) {
        WinRegValue v;
        v.kind = WinRegValue::Integer;
        v.number = n;
        registry[key].emplace_back(name, v);
    }
    void Binary(const std::string& key, const std::string& name, const std::string& bytes) {
        WinRegValue v;
        v.kind = WinRegValue::Binary;
        v.bytes = bytes;
        registry[key].emplace_back(name, v);
    }

    std::optional<std::vector<WinSetupPort>> SetupPorts() override { return setup; }
    std::optional<WinRegValue> ReadValue(const std::string& key, const std::string& name) override {
        const auto k = registry.find(key);
        if (k == registry.end())
            return std::nullopt;
        for (const auto& [n, v] : k->second)
            if (n == name)
                return v;
        return std::nullopt;
    }
    std::vector<std::string> ValueNames(const std::string& key) override {
        std::vector<std::string> out;
        if (const auto k = registry.find(key); k != registry.end())
            for (const auto& [n, v] : k->second)
                out.push_back(n);
        return out;
    }
    // Finds direct children only: below A, the key A\B counts and A\B\C does not, because another
    // backslash follows the prefix. A middle key exists only when something was stored in it, so
    // A\B\C alone does not make B a child of A.
    std::vector<std::string> SubkeyNames(const std::string& key) override {
        std::vector<std::string> out;
        const std::string prefix = key + "\\";
        for (const auto& [k, values] : registry)
            if (k.rfind(prefix, 0) == 0 && k.find('\\', prefix.size()) == std::string::npos)
                out.push_back(k.substr(prefix.size()));
        return out;
    }
    bool KeyExists(const std::string& key) override { return registry.count(key) != 0; }
    std::optional<std::vector<WinSpoolerPort>> SpoolerPorts() override {
        ++spoolerAsked;
        return spooler;
    }
    bool IsNtFamily() override { return nt; }
};

const std::string kSerialEnum = "SYSTEM\\CurrentControlSet\\Services\\Serial\\Enum";
const std::string kDeviceMap = "HARDWARE\\DEVICEMAP\\SERIALCOMM";
const std::string kResourceMap = "HARDWARE\\RESOURCEMAP\\LOADED SERIAL DRIVER RESOURCES";

// The names of the detected ports, "n=Name" in ascending order.
std::vector<std::string> Names(const TDetectedPortTable& t) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (!t[i].Name.empty())
            out.push_back(std::to_string(i + 1) + "=" + t[i].Name);
    return out;
}

// Appends the value in the byte order of the machine that runs the test, without padding.
template <class T> void Put(std::string& bytes, T v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    bytes.append(b, sizeof v);
}

// A raw resource list with one full descriptor holding the given partial descriptors
// (type, then the data words at offsets 4, 8 and 12).
std::string RawList(const std::vector<std::tuple<std::uint8_t, std::uint64_t, std::uint32_t>>& parts) {
    // The header takes 20 bytes: 4 + 4 + 4 + 2 + 2, then the 4-byte count of partial descriptors
    // at offset 16. Each partial descriptor fills 1 + 3 + 8 + 4 = 16 bytes and is padded to
    // kPartialDescriptorSize. In the tests type 1 carries an I/O base and length, type 2 an
    // interrupt and type 4 a DMA channel.
    std::string b;
    Put<std::uint32_t>(b, 1); // full descriptors
    Put<std::uint32_t>(b, 1); // interface type
    Put<std::uint32_t>(b, 0); // bus number
    Put<std::uint16_t>(b, 1);
    Put<std::uint16_t>(b, 1);
    Put<std::uint32_t>(b, static_cast<std::uint32_t>(parts.size()));
    for (const auto& [type, first, second] : parts) {
        b.push_back(static_cast<char>(type));
        b.append(3, '\0');
        Put<std::uint64_t>(b, first);
        Put<std::uint32_t>(b, second);
        b.append(kPartialDescriptorSize - 16, '\0');
    }
    return b;
}

TEST(WindowsPortSources, AcceptsPortNamesByTheirRules) {
    // The index is the port number less one, so COM256 gives 255, the last valid one. The prefix
    // is case-sensitive, while the number may have a leading zero, a leading space or a $ for
    // hexadecimal: $A is 10 and gives index 9.
    struct Case {
        const char* name;
        std::optional<int> index;
    };
    const Case cases[] = {
        {"COM1", 0},   {"COM3", 2},   {"COM03", 2},  {"COM256", 255}, {"COM0", {}},
        {"COM257", {}}, {"COM", {}},  {"com3", {}},  {"COMx", {}},    {"LPT1", {}},
        {"COM$A", 9},  {"COM 7", 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptPortName(c.name, "COM", 255), c.index) << c.name;
    EXPECT_EQ(AcceptPortName("COM9", "COM", 7), std::nullopt); // beyond the highest index
}

TEST(WindowsPortSources, SetupApiPortsWithDisplayNamesAndResources) {
    FakeSystem sys;
    // Io rows give first and last address, both inclusive: 0x3F8 to 0x3FF makes a length of 8. The
    // three rows named Bad have a port name that is refused, and they must vanish without stopping
    // the rows before them.
    sys.setup = std::vector<WinSetupPort>{
        {"Communications Port (COM1)", "COM1",
         {{WinDevResource::Io, 0x3F8, 0x3FF, 0}, {WinDevResource::Irq, 0, 0, 4},
          {WinDevResource::Io, 0x100, 0x107, 0}, {WinDevResource::Irq, 0, 0, 9}}},
        {"", "COM5", {}},                 // no name: listed by its port name
        {"USB Serial Port", "COM03", {}}, // COM03 is COM3
        {"Bad", "COM0", {}},
        {"Bad", "COM257", {}},
        {"Bad", "COM", {}},
    };
    sys.spooler = std::vector<WinSpoolerPort>{{"COM9:", "Local Port"}};
    TDetectedPortTable table;
    EXPECT_TRUE(DetectWindowsPorts(table, 255, sys));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"1=Communications Port (COM1)",
                                                      "3=USB Serial Port", "5=COM5"}));
    // The first I/O range and interrupt stay.
    EXPECT_EQ(table[0].IOBase, 0x3F8u);
    EXPECT_EQ(table[0].IOLength, 8u);
    EXPECT_TRUE(table[0].HasIRQ);
    EXPECT_EQ(table[0].IRQ, 4u);
    EXPECT_FALSE(table[0].HasDMA);
    // NT family: a port found by the setup services keeps the spooler out.
    EXPECT_EQ(sys.spoolerAsked, 0);
}

TEST(WindowsPortSources, FirstSourceNamesAPortAndLaterOnesOnlyAddResources) {
    FakeSystem sys;
    // This entry brings no resources, so the range at 0x2F8 and interrupt 3 found on COM2 later
    // can only come from the AllocConfig value of its device key.
    sys.setup = std::vector<WinSetupPort>{{"From setup", "COM2", {}}};
    sys.Integer(kSerialEnum, "Count", 2);
    sys.String(kSerialEnum, "0", "ACPI\\PNP0501\\1");
    sys.String(kSerialEnum, "1", "Root\\LEGACY_SERIAL\\0000");
    const std::string device = "SYSTEM\\CurrentControlSet\\Enum\\ACPI\\PNP0501\\1";
    sys.String(device + "\\Device Parameters", "PortName", "COM2");
    sys.String(device, "FriendlyName", "From the registry");
    sys.Binary(device + "\\Control", "AllocConfig", RawList({{1, 0x2F8, 8}, {2, 3, 0}}));
    sys.String(kDeviceMap, "\\Device\\Serial1", "COM2");
    sys.String(kDeviceMap, "\\Device\\Serial6", "\\DosDevices\\COM7");
    sys.Binary(kResourceMap + "\\Serial", "\\Device\\Serial6.Raw", RawList({{4, 1, 0}}));
    TDetectedPortTable table;
    EXPECT_TRUE(DetectWindowsPorts(table, 255, sys));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"2=From setup", "7=COM7"}));
    EXPECT_EQ(table[1].Source, PortSource::Setup); // the source that named it
    EXPECT_EQ(table[6].Source, PortSource::Registry);
    EXPECT_EQ(table[1].IOBase, 0x2F8u); // resources of the later source reach the entry
    EXPECT_EQ(table[1].IOLength, 8u);
    EXPECT_EQ(table[1].IRQ, 3u);
    EXPECT_TRUE(table[6].HasDMA); // port 7 goes with \Device\Serial6.Raw
    EXPECT_EQ(table[6].DMA, 1u);
}

TEST(WindowsPortSources, SpoolerByPlatformFamily) {
    struct Case {
        bool nt;
        bool registryPort;
        std::vector<std::string> names;
    };
    // On the NT family the spooler counts only when nothing was found before it: with COM4 in the
    // registry its ports stay out, without it COM1 and COM12 appear. Elsewhere its ports are added
    // to those already found.
    const Case cases[] = {
        {true, true, {"4=COM4"}},
        {true, false, {"1=Local Port (COM1)", "12=Local Port (COM12)"}},
        {false, true, {"1=Local Port (COM1)", "4=COM4", "12=Local Port (COM12)"}},
    };
    for (const Case& c : cases) {
        FakeSystem sys;
        sys.nt = c.nt;
        if (c.registryPort) {
            sys.Integer(kSerialEnum, "Count", 1);
            sys.String(kSerialEnum, "0", "Root\\LEGACY_SERIAL\\0000");
            sys.String(kDeviceMap, "\\Device\\Serial3", "COM4");
        }
        // A spooler name is accepted with or without the colon at its end, as COM1: and COM12
        // show. LPT1:, FILE: and COM0: name no usable port and are passed over.
        sys.spooler = std::vector<WinSpoolerPort>{
            {"COM1:", "Local Port"}, {"LPT1:", "Local Port"}, {"COM12", "Local Port"},
            {"FILE:", "Local Port"}, {"COM0:", "Local Port"}};
        TDetectedPortTable table;
        EXPECT_TRUE(DetectWindowsPorts(table, 255, sys));
        EXPECT_EQ(Names(table), c.names) << "nt " << c.nt << " registry " << c.registryPort;
        // COM1 is known to the spooler alone, so its row is empty only in the first case, where
        // the spooler's ports are left out.
        EXPECT_EQ(table[0].Source, c.nt && c.registryPort ? PortSource::None : PortSource::Spooler);
    }
}

TEST(WindowsPortSources, MissingSourcesAndOddValuesFindNothingAndStopNothing) {
    FakeSystem sys; // no setup services, no spooler, an empty registry
    TDetectedPortTable table;
    // A stale row must be cleared even by a run that finds nothing and returns false.
    table[4].Name = "left over";
    EXPECT_FALSE(DetectWindowsPorts(table, 255, sys));
    EXPECT_TRUE(Names(table).empty());

    // A Count that is no integer counts as 0; a device path of the wrong type is skipped, and
    // so is a resource list stored as text: the next device is still read.
    FakeSystem odd;
    odd.String(kSerialEnum, "Count", "2");
    EXPECT_FALSE(DetectWindowsPorts(table, 255, odd));
    // Needed before the next Count: ReadValue returns the first match, so the text "2" would
    // otherwise hide the integer 3.
    odd.registry.clear();
    // Three devices are announced: 0 has the wrong type, 1 is missing altogether and 2 is the good
    // one that must still be reached.
    odd.Integer(kSerialEnum, "Count", 3);
    odd.Integer(kSerialEnum, "0", 7);
    odd.String(kSerialEnum, "2", "PCI\\X\\1");
    const std::string device = "SYSTEM\\CurrentControlSet\\Enum\\PCI\\X\\1";
    odd.String(device + "\\Device Parameters", "PortName", "COM6");
    odd.String(device + "\\Control", "AllocConfig", "not a list");
    EXPECT_TRUE(DetectWindowsPorts(table, 255, odd));
    EXPECT_EQ(Names(table), (std::vector<std::string>{"6=COM6"}));
    EXPECT_EQ(table[5].IOLength, 0u);
}

TEST(WindowsPortSources, RunTwiceGivesTheSameTable) {
    FakeSystem sys;
    sys.setup = std::vector<WinSetupPort>{{"A", "COM1", {{WinDevResource::Irq, 0, 0, 4}}}};
    TDetectedPortTable table;
    DetectWindowsPorts(table, 255, sys);
    const auto first = Names(table);
    // This run starts from a table that already holds COM1 and must neither lose nor double it.
    DetectWindowsPorts(table, 255, sys);
    EXPECT_EQ(Names(table), first);
    EXPECT_EQ(table[0].IRQ, 4u);
}

TEST(WindowsPortSources, RawResourceListsThatDoNotFitAreIgnored) {
    const std::string whole = RawList({{1, 0x3E8, 8}, {2, 5, 0}, {4, 3, 0}});
    TDetectedPort full;
    ApplyRawResourceList(full, whole, kPartialDescriptorSize);
    EXPECT_EQ(full.IOBase, 0x3E8u);
    EXPECT_EQ(full.IOLength, 8u);
    EXPECT_EQ(full.IRQ, 5u);
    EXPECT_EQ(full.DMA, 3u);
    // The cuts leave nothing, part of the first count, one byte less than the 20-byte header, and
    // a list short of its very last byte. In that last case the I/O and interrupt descriptors are
    // still complete, yet nothing may be applied: a list counts as a whole or not at all.
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{19}, whole.size() - 1}) {
        TDetectedPort part;
        ApplyRawResourceList(part, whole.substr(0, cut), kPartialDescriptorSize);
        EXPECT_EQ(part.IOLength, 0u) << cut;
        EXPECT_FALSE(part.HasIRQ) << cut;
    }
    // A full descriptor that claims more partial descriptors than there are bytes.
    std::string lying = whole;
    // Offset 16 is the low byte of the partial descriptor count on a little-endian machine, so the
    // list now claims 127 descriptors and holds 3.
    lying[16] = '\x7F';
    TDetectedPort none;
    ApplyRawResourceList(none, lying, kPartialDescriptorSize);
    EXPECT_EQ(none.IOLength, 0u);
}

} // namespace
} // namespace lx40
