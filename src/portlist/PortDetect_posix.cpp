// Port detection on Linux: aliases, then the tty devices of the tree below a root (sysfs, the
// udev database, /dev/serial/by-id), each marked with whether this user may open it.
#include "portlist/PortDetect.h"

#include "seriallink/PortAccess.h"
#include "seriallink/SystemConsole.h"
#include "system/ParseInteger.h"
#include "system/RootedFs.h"

#include <map>
#include <optional>

namespace lx40 {

namespace {

// UART types of serial_core (include/uapi/linux/serial_core.h) that a person may recognise.
std::string UartTypeName(int type) {
    switch (type) {
    case 1:
        return "8250";
    case 2:
        return "16450";
    case 3:
        return "16550";
    case 4:
        return "16550A";
    case 5:
        return "Cirrus";
    case 6:
        return "16650";
    case 7:
        return "16650V2";
    case 8:
        return "16750";
    case 9:
        return "Startech";
    case 10:
        return "16C950/954";
    case 11:
        return "ST16654";
    case 12:
        return "XR16850";
    case 13:
        return "RSA";
    default:
        return "UART type " + std::to_string(type);
    }
}

struct UdevRecord {
    std::map<std::string, std::string> env; // E: lines
    std::vector<std::string> links;         // S: lines, below /dev
};

std::optional<UdevRecord> ReadUdev(const RootedFs& fs, const std::string& majorMinor) {
    const auto text = fs.ReadAttribute("/run/udev/data/c" + majorMinor);
    if (!text)
        return std::nullopt;
    UdevRecord r;
    std::size_t at = 0;
    while (at < text->size()) {
        std::size_t end = text->find('\n', at);
        if (end == std::string::npos)
            end = text->size();
        const std::string line = text->substr(at, end - at);
        at = end + 1;
        if (line.rfind("E:", 0) == 0) {
            const std::size_t eq = line.find('=');
            if (eq != std::string::npos)
                r.env[line.substr(2, eq - 2)] = line.substr(eq + 1);
        } else if (line.rfind("S:", 0) == 0) {
            r.links.push_back(line.substr(2));
        }
    }
    return r;
}

std::string Get(const std::map<std::string, std::string>& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

std::string Join(const std::string& a, const std::string& b) {
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return a + " " + b;
}

std::string Subsystem(const RootedFs& fs, const std::string& dir) {
    const auto link = fs.ResolveLink(dir + "/subsystem");
    return link ? RootedFs::Basename(*link) : std::string();
}

std::string Driver(const RootedFs& fs, const std::string& dir) {
    const auto link = fs.ResolveLink(dir + "/driver");
    return link ? RootedFs::Basename(*link) : std::string();
}

// The udev record of the tty whose sysfs directory is ttyDir, when udev keeps one.
std::optional<UdevRecord> ReadTtyUdev(const RootedFs& fs, const std::string& ttyDir) {
    if (const auto dev = fs.ReadAttribute(ttyDir + "/dev"))
        return ReadUdev(fs, *dev);
    return std::nullopt;
}

// The name from the hardware database: vendor and model; "" without one.
std::string DatabaseName(const std::optional<UdevRecord>& udev) {
    return udev ? Join(Get(udev->env, "ID_VENDOR_FROM_DATABASE"),
                       Get(udev->env, "ID_MODEL_FROM_DATABASE"))
                : std::string();
}

// The entry of a tty found in sysfs, before anything is read about it.
TDetectedPort SysfsPort(const std::string& tty) {
    TDetectedPort p;
    p.Source = PortSource::Sysfs;
    p.DevicePath = "/dev/" + tty;
    return p;
}

void NoteAccess(TDetectedPort& p, AccessAdvice advice) {
    p.MayOpen = advice.MayOpen();
    p.Access = std::move(advice);
}

// Fills an entry unless a source before has named it; resources are added when still missing.
// An alias's entry describes its own target: it takes nothing from the built-in device of its
// number.
void Merge(TDetectedPort& entry, const TDetectedPort& found) {
    if (entry.Source == PortSource::Alias)
        return;
    if (entry.Name.empty()) {
        const TDetectedPort kept = entry;
        entry = found;
        if (kept.IOLength != 0) {
            entry.IOBase = kept.IOBase;
            entry.IOLength = kept.IOLength;
        }
        if (kept.HasIRQ) {
            entry.HasIRQ = true;
            entry.IRQ = kept.IRQ;
        }
        return;
    }
    if (entry.IOLength == 0 && found.IOLength != 0) {
        entry.IOBase = found.IOBase;
        entry.IOLength = found.IOLength;
    }
    if (!entry.HasIRQ && found.HasIRQ) {
        entry.HasIRQ = true;
        entry.IRQ = found.IRQ;
    }
}

bool DetectByAliases(TDetectedPortTable& table, int highest, const PortAliases& aliases,
                     PortAccess& access) {
    bool found = false;
    for (const auto& alias : aliases.Entries()) {
        if (alias.number - 1 > highest)
            continue;
        found = true;
        TDetectedPort p;
        p.Name = "alias from " + alias.source;
        p.AliasSource = alias.source;
        p.DevicePath = alias.path;
        p.Source = PortSource::Alias;
        NoteAccess(p, access.Check(alias.path));
        Merge(table[static_cast<std::size_t>(alias.number - 1)], p);
    }
    return found;
}

// A bound RFCOMM port: named by udev where it can, else by the remote device's address.
TDetectedPort ReadRfcomm(const RootedFs& fs, const std::string& tty, const std::string& ttyDir,
                         int number, PortAccess& access) {
    TDetectedPort p = SysfsPort(tty);
    p.Driver = "rfcomm";
    const std::optional<UdevRecord> udev = ReadTtyUdev(fs, ttyDir);
    p.Name = DatabaseName(udev);
    if (p.Name.empty()) {
        const std::string address = fs.ReadAttribute(ttyDir + "/address").value_or("");
        const std::string channel = fs.ReadAttribute(ttyDir + "/channel").value_or("");
        if (!address.empty())
            p.Name = "Bluetooth " + address + (channel.empty() ? "" : " channel " + channel);
    }
    if (p.Name.empty())
        p.Name = ComName(number);
    NoteAccess(p, access.Check(p.DevicePath));
    return p;
}

// One tty of /sys/class/tty; nullopt when it is no serial port of ours.
std::optional<TDetectedPort> ReadTty(const RootedFs& fs, const std::string& tty, int number,
                                     PortAccess& access) {
    const std::string classEntry = "/sys/class/tty/" + tty;
    std::string ttyDir;
    if (auto dir = fs.ResolveLink(classEntry))
        ttyDir = *dir;
    else if (fs.IsDirectory(classEntry))
        ttyDir = classEntry; // very old kernels: a real directory
    else
        return std::nullopt;
    const auto device = fs.ResolveLink(ttyDir + "/device");
    if (!device) {
        // A Bluetooth serial port bound with "rfcomm bind" has no hardware below it (and is
        // often not connected yet); everything else without one is a virtual terminal, the
        // console, ptmx ...
        if (tty.rfind("rfcomm", 0) == 0)
            return ReadRfcomm(fs, tty, ttyDir, number, access);
        return std::nullopt;
    }
    // serial_core registers every legacy 8250 slot; type 0 means no UART answered there.
    const auto typeText = fs.ReadAttribute(ttyDir + "/type");
    const int uartType = typeText ? ParseInteger(*typeText).value_or(0) : -1; // -1: no type file
    if (uartType == 0)
        return std::nullopt;

    // The hardware device: since the serial-base bus, the tty hangs below a port and a
    // controller device; older kernels put it straight below the hardware.
    std::string hw = *device;
    for (int i = 0; i < 4 && Subsystem(fs, hw) == "serial-base"; ++i)
        hw = RootedFs::Parent(hw);

    // USB: the interface and the device above it.
    std::string usbIf, usbDev;
    for (std::string d = hw; d != "/" && d.rfind("/sys/devices", 0) == 0 && usbDev.empty();
         d = RootedFs::Parent(d)) {
        if (usbIf.empty() && fs.Exists(d + "/bInterfaceNumber"))
            usbIf = d;
        if (fs.Exists(d + "/idVendor"))
            usbDev = d;
    }

    TDetectedPort p = SysfsPort(tty);
    p.Driver = Driver(fs, usbIf.empty() ? hw : usbIf);
    const std::optional<UdevRecord> udev = ReadTtyUdev(fs, ttyDir);

    // Display name: the hardware database, else the USB strings, else the hardware itself.
    p.Name = DatabaseName(udev);
    if (p.Name.empty() && !usbDev.empty())
        p.Name = Join(fs.ReadAttribute(usbDev + "/manufacturer").value_or(""),
                      fs.ReadAttribute(usbDev + "/product").value_or(""));
    if (p.Name.empty() && uartType > 0) {
        p.Name = UartTypeName(uartType) + " UART on " + RootedFs::Basename(hw);
        if (!p.Driver.empty())
            p.Name += ", driver " + p.Driver;
    }
    if (p.Name.empty() && !p.Driver.empty())
        p.Name = RootedFs::Basename(hw) + ", driver " + p.Driver;
    if (p.Name.empty())
        p.Name = ComName(number);

    if (!usbDev.empty()) {
        const auto vendor = fs.ReadAttribute(usbDev + "/idVendor");
        const auto product = fs.ReadAttribute(usbDev + "/idProduct");
        if (vendor && product)
            p.UsbId = *vendor + ":" + *product;
    }
    if (udev) {
        for (const auto& link : udev->links)
            if (link.rfind("serial/by-id/", 0) == 0) {
                p.ByIdLink = "/dev/" + link;
                break;
            }
    }
    if (p.ByIdLink.empty()) {
        for (const auto& name : fs.List("/dev/serial/by-id")) {
            const std::string link = "/dev/serial/by-id/" + name;
            if (fs.ResolveLink(link) == p.DevicePath) {
                p.ByIdLink = link;
                break;
            }
        }
    }

    // I/O range and interrupt of a port-mapped UART.
    const int ioType =
        ParseInteger(fs.ReadAttribute(ttyDir + "/io_type").value_or("0")).value_or(0);
    const auto portText = fs.ReadAttribute(ttyDir + "/port");
    const std::int64_t base =
        portText ? static_cast<std::uint32_t>(ParseInteger(*portText).value_or(0)) : 0;
    if (ioType == 0 && base != 0) {
        p.IOBase = static_cast<std::uint64_t>(base);
        p.IOLength = 8; // an 8250's register block
        // The hardware's own resource list, "io 0x3f8-0x3ff", gives the exact range.
        const std::string resources = fs.ReadAttribute(hw + "/resources").value_or("");
        std::size_t at = 0;
        while ((at = resources.find("io 0x", at)) != std::string::npos) {
            const std::size_t dash = resources.find('-', at);
            const std::size_t end = resources.find_first_of("\n ", dash);
            if (dash == std::string::npos)
                break;
            const auto from = ParseInteger(resources.substr(at + 3, dash - at - 3));
            const auto to = ParseInteger(resources.substr(dash + 1, end - dash - 1));
            if (from && to && static_cast<std::uint32_t>(*from) == base && *to >= *from)
                p.IOLength = static_cast<std::uint32_t>(*to - *from + 1);
            at = dash;
        }
    }
    const int irq = ParseInteger(fs.ReadAttribute(ttyDir + "/irq").value_or("0")).value_or(0);
    if (irq > 0) {
        p.HasIRQ = true;
        p.IRQ = static_cast<std::uint32_t>(irq);
    }

    const bool mmCandidate = udev && Get(udev->env, "ID_MM_CANDIDATE") == "1";
    NoteAccess(p, access.Check(p.DevicePath, mmCandidate));
    return p;
}

bool DetectBySysfs(TDetectedPortTable& table, int highest, const RootedFs& fs, PortAccess& access) {
    bool found = false;
    for (const std::string& tty : fs.List("/sys/class/tty")) {
        const auto number = ComNumberForTty(tty);
        if (!number || *number - 1 > highest)
            continue;
        const auto port = ReadTty(fs, tty, *number, access);
        if (!port)
            continue;
        found = true;
        Merge(table[static_cast<std::size_t>(*number - 1)], *port);
    }
    return found;
}

} // namespace

bool DetectPorts(TDetectedPortTable& table, int highest, const std::string& root,
                 const PortAliases* aliases) {
    if (highest >= kHighestComNumber)
        highest = kHighestComNumber - 1;
    for (int i = 0; i <= highest; ++i)
        table[static_cast<std::size_t>(i)] = TDetectedPort{};
    const RootedFs fs(root);
    PortAccess access(fs);
    // An alias names a real path, never one below the root.
    const RootedFs liveFs("/");
    PortAccess liveAccess(liveFs);
    const PortAliases fromEnvironment = aliases ? PortAliases{} : PortAliases::FromEnvironment();
    const bool byAlias =
        DetectByAliases(table, highest, aliases ? *aliases : fromEnvironment, liveAccess);
    const bool bySysfs = DetectBySysfs(table, highest, fs, access);
    // The consoles of the tree read; an alias's live target is checked as an opener would.
    const std::vector<ConsoleTty> consoles = ConsoleTtys(fs);
    const std::vector<ConsoleTty> liveConsoles = SystemConsoleTtys();
    for (int i = 0; i <= highest; ++i) {
        TDetectedPort& p = table[static_cast<std::size_t>(i)];
        if (p.Name.empty())
            continue;
        const bool console = IsConsoleDevice(p.DevicePath,
                                             p.Source == PortSource::Alias ? liveConsoles : consoles);
        if (!console)
            continue;
        p.Console = true;
        p.MayOpen = false;
    }
    return byAlias || bySysfs;
}

} // namespace lx40
