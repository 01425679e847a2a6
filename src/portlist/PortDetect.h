// Port detection: the serial ports this PC has, as a table of 256 entries indexed by port number
// - 1 (COM1 is entry 0). Sources, first name wins: aliases (LX40_PORTS, the alias file), then
// the kernel's tty devices in sysfs, named from the udev database, the USB strings, or the
// hardware device itself (bound Bluetooth RFCOMM ports, which have none, by their remote
// address). Reads files below a root directory ("/" or a fixture tree) and never opens a
// device; an alias's entry describes its own target, a real path checked on the live system. Call from one thread at a time (ListComPorts rebuilds one shared table).
#pragma once

#include "seriallink/AccessAdvice.h"
#include "seriallink/PortNames.h"
#include "system/RootedFs.h" // SystemRoot(), the root the programs detect below

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lx40 {

// Where a port's entry came from: Linux's device list or an alias (LX40_PORTS, the alias file);
// on Windows the device-setup services, the serial service's registry lists or the print
// spooler's port list. portSourceName gives the word `lx40 ports --details` prints.
enum class PortSource { None, Sysfs, Alias, Setup, Registry, Spooler };
const char* portSourceName(PortSource source); // "" for None

struct TDetectedPort {
    std::string Name;           // display name; empty: no port with this number
    std::uint64_t IOBase = 0;   // first I/O address
    std::uint32_t IOLength = 0; // 0: no I/O range known
    bool HasIRQ = false;
    std::uint32_t IRQ = 0;
    bool HasDMA = false;
    std::uint32_t DMA = 0;
    // What Linux tells of the port besides:
    std::string DevicePath; // "/dev/ttyUSB0" (or an alias's path)
    PortSource Source = PortSource::None;
    std::string AliasSource; // an alias's: "LX40_PORTS" or the alias file (Name: "alias from ...")
    std::string Driver;     // "serial", "ftdi_sio", "cdc_acm", ...
    std::string UsbId;      // "0403:6001" for USB devices
    std::string ByIdLink;   // "/dev/serial/by-id/usb-FTDI_..." when udev made one
    bool MayOpen = true;    // this user may open it, as far as can be told without opening it
    AccessAdvice Access;    // why not (no permission, held by a program), or a warning, as a
                            // kind and its arguments
    bool Console = false;   // it carries the system console: the tools do not open it
};

using TDetectedPortTable = std::array<TDetectedPort, kHighestComNumber>;

// Resets entries 0..highest and runs the sources. True when any source accepted a port name.
// Aliases: nullptr reads them from the environment (PortAliases::FromEnvironment).
bool DetectPorts(TDetectedPortTable& table, int highest, const std::string& root = "/",
                 const PortAliases* aliases = nullptr);

// One port of a list: its number (COMn) and what was found of it.
struct PortListEntry {
    int number = 0;
    TDetectedPort port;
};

// Rebuilds DetectedPorts() and returns its detected ports in ascending order.
std::vector<PortListEntry> ListPorts(const std::string& root = "/",
                                     const PortAliases* aliases = nullptr);

// Empties list, rebuilds DetectedPorts() and appends one line per detected port in ascending
// order: "COMn", or with names "COMn - <display name> (<device path>)".
void ListComPorts(std::vector<std::string>& list, bool WithNames, const std::string& root = "/",
                  const PortAliases* aliases = nullptr);

// The table of the last ListComPorts call.
const TDetectedPortTable& DetectedPorts();

// Why a port may not be opened, or a warning, in English: the console's note, then the access
// advice (AccessAdvice::Describe); empty when nothing is known against it.
std::string AccessNote(const TDetectedPort& port);

// The line of one entry in either form.
std::string PortListLine(int number, const TDetectedPort& port, bool withNames);

} // namespace lx40
