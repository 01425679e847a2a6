// Port detection against fixture trees: machine1 (a kernel with the serial-base layer
// and a udev database) and tests/fixtures/tty/oldkernel (an older layout, no udev database,
// ports without COM numbers, a port held by ModemManager). Each tree is read as stored (links as
// small files) and once more with real symbolic links.
#include "portlist/PortDetect.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lx40 {
namespace {

namespace fs = std::filesystem;

const std::string kMachine1 = std::string(LX40_FIXTURES_DIR) + "/tty/machine1";
const std::string kOldKernel = std::string(LX40_FIXTURES_DIR) + "/tty/oldkernel";

// A writable copy of a tree: links become real symbolic links when asked; parts can be left out.
// The copy is removed however the test ends, also when copying fails half-way.
class TreeCopy {
public:
    // leaveOut is compared as a plain text prefix of the relative path, so "run" drops that
    // directory and everything below it, and would also drop a sibling named runtime. Skipping a
    // directory does not keep the walk out of it; its children are dropped because they carry the
    // same prefix.
    TreeCopy(const std::string& from, bool realLinks, const std::string& leaveOut = "") {
        const fs::path root = m_dir.path();
        for (auto it = fs::recursive_directory_iterator(from); it != fs::end(it); ++it) {
            const fs::path rel = fs::relative(it->path(), from);
            if (!leaveOut.empty() && rel.string().rfind(leaveOut, 0) == 0)
                continue;
            const fs::path to = root / rel;
            if (it->is_directory()) {
                fs::create_directories(to);
                continue;
            }
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            // A link is stored as a file that holds its target with no newline at the end, and
            // that missing newline is the only mark. An ordinary fixture file therefore has to be
            // empty or end in a newline, otherwise the run with real links turns it into a
            // symbolic link to its own text.
            if (realLinks && !s.empty() && s.back() != '\n')
                fs::create_symlink(s, to);
            else
                std::ofstream(to, std::ios::binary) << s;
        }
    }
    std::string Root() const { return m_dir.path().string(); }

private:
    // A finished member is destroyed even when the constructor body throws, which is what cleans
    // up a copy that stopped half-way.
    lx40::test::TempDir m_dir;
};

// One row that ExpectTable must find. The number counts from 1. The defaults are checked too: a
// row that stops after byId demands no I/O range, no interrupt and a port that may be opened.
struct Expected {
    int number;
    std::string name, device, driver, usbId, byId;
    std::uint64_t ioBase = 0;
    std::uint32_t ioLength = 0;
    int irq = -1; // -1: none
    bool mayOpen = true;
};

// First compares which numbers have a name, so a surplus port fails as surely as a missing one,
// then checks each expected row field by field. The rows must be given in ascending order, because
// the found numbers are collected that way and the two lists are compared in sequence.
void ExpectTable(const TDetectedPortTable& table, const std::vector<Expected>& expected) {
    std::vector<int> listed;
    for (int n = 1; n <= kHighestComNumber; ++n)
        if (!table[static_cast<std::size_t>(n - 1)].Name.empty())
            listed.push_back(n);
    std::vector<int> want;
    for (const auto& e : expected)
        want.push_back(e.number);
    EXPECT_EQ(listed, want);
    for (const auto& e : expected) {
        const TDetectedPort& p = table[static_cast<std::size_t>(e.number - 1)];
        SCOPED_TRACE("COM" + std::to_string(e.number));
        EXPECT_EQ(p.Name, e.name);
        EXPECT_EQ(p.DevicePath, e.device);
        EXPECT_EQ(p.Driver, e.driver);
        EXPECT_EQ(p.UsbId, e.usbId);
        EXPECT_EQ(p.ByIdLink, e.byId);
        EXPECT_EQ(p.IOBase, e.ioBase);
        EXPECT_EQ(p.IOLength, e.ioLength);
        EXPECT_EQ(p.HasIRQ, e.irq >= 0);
        // Without an expected interrupt the value is not compared: -1 would become 4294967295 in
        // the cast.
        if (e.irq >= 0) {
            EXPECT_EQ(p.IRQ, static_cast<std::uint32_t>(e.irq));
        }
        EXPECT_EQ(p.MayOpen, e.mayOpen) << AccessNote(p);
        EXPECT_FALSE(p.HasDMA);
    }
}

// Each kind of device counts from its own base: ttyS0 is COM1, ttyUSB0 and ttyUSB1 are COM33 and
// COM34, and ttyACM0 is COM65. Only the built-in UART has an I/O range and an interrupt.
const std::vector<Expected> kMachine1Table = {
    {1, "16550A UART on 00:05, driver serial", "/dev/ttyS0", "serial", "", "", 0x3F8, 8, 4},
    {33, "Future Technology Devices International, Ltd FT232 Serial (UART) IC", "/dev/ttyUSB0",
     "ftdi_sio", "0403:6001", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
    {34, "QinHeng Electronics CH340 serial converter", "/dev/ttyUSB1", "ch341", "1a86:7523",
     "/dev/serial/by-id/usb-1a86_USB_Serial-if00-port0"},
    {65, "Arduino SA Uno R3 (CDC ACM)", "/dev/ttyACM0", "cdc_acm", "2341:0043",
     "/dev/serial/by-id/usb-Arduino__www.arduino.cc__0043_752303138333518011C1-if00"},
};

// The parameter is the realLinks argument of TreeCopy, so each test runs against both link forms
// and must get the same table from them.
class Machine1 : public ::testing::TestWithParam<bool> {};

TEST_P(Machine1, ListsTheFourRealPortsAndNothingElse) {
    TreeCopy tree(kMachine1, GetParam());
    TDetectedPortTable table;
    const PortAliases none;
    EXPECT_TRUE(DetectPorts(table, 255, tree.Root(), &none));
    ExpectTable(table, kMachine1Table);
}

TEST_P(Machine1, WithoutTheUdevDatabaseTheUsbStringsNameThePorts) {
    TreeCopy tree(kMachine1, GetParam(), "run");
    TDetectedPortTable table;
    const PortAliases none;
    DetectPorts(table, 255, tree.Root(), &none);
    // The built-in UART keeps its name without the database, so only the three USB rows are
    // rewritten.
    auto expected = kMachine1Table;
    expected[1].name = "FTDI FT232R USB UART";
    expected[2].name = "USB Serial";
    expected[3].name = "Arduino (www.arduino.cc)";
    ExpectTable(table, expected); // by-id links still come from /dev/serial/by-id
}

INSTANTIATE_TEST_SUITE_P(LinkForms, Machine1, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Symlinks" : "LinkFiles"; });

TEST(PortDetect, ReadsTheSharedTreeInPlace) {
    TDetectedPortTable table;
    const PortAliases none;
    DetectPorts(table, 255, kMachine1, &none);
    ExpectTable(table, kMachine1Table);
}

class OldKernel : public ::testing::TestWithParam<bool> {};

TEST_P(OldKernel, HardwareBelowTheTtyAndPortsWithoutANumber) {
    TreeCopy tree(kOldKernel, GetParam());
    TDetectedPortTable table;
    const PortAliases none;
    DetectPorts(table, 255, tree.Root(), &none);
    // The number follows the tty name and not the address: ttyS0 is COM1 although its I/O base is
    // 0x2F8. The ttyACM0 row is named by its USB interface and driver and has no by-id link, yet a
    // port that is in use is still listed.
    ExpectTable(table, {
                           // The kernel's console runs on it: marked, not to be opened.
                           {1, "16550A UART on 00:04, driver serial", "/dev/ttyS0", "serial", "",
                            "", 0x2F8, 8, 3, false},
                           {33, "Prolific Technology Inc. USB-Serial Controller", "/dev/ttyUSB0",
                            "pl2303", "067b:2303",
                            "/dev/serial/by-id/"
                            "usb-Prolific_Technology_Inc._USB-Serial_Controller-if00-port0"},
                           {65, "2-2:1.0, driver cdc_acm", "/dev/ttyACM0", "cdc_acm", "1234:5678",
                            "", 0, 0, -1, false},
                       });
    EXPECT_NE(AccessNote(table[64]).find("in use by ModemManager (pid 4242)"), std::string::npos);
    EXPECT_TRUE(table[0].Console);
    EXPECT_NE(AccessNote(table[0]).find("system console"), std::string::npos)
        << AccessNote(table[0]);
    // Entry 0 is the console itself. The loop also covers the entries without a port, so a stray
    // flag on an empty row fails too.
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_FALSE(table[i].Console) << i + 1;
}

INSTANTIATE_TEST_SUITE_P(LinkForms, OldKernel, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Symlinks" : "LinkFiles"; });

class Rfcomm : public ::testing::TestWithParam<bool> {};

TEST_P(Rfcomm, BoundBluetoothPortsWithoutADeviceLinkAreListed) {
    TreeCopy tree(std::string(LX40_FIXTURES_DIR) + "/tty/rfcomm", GetParam());
    TDetectedPortTable table;
    const PortAliases none;
    EXPECT_TRUE(DetectPorts(table, 255, tree.Root(), &none));
    // The number is 129 plus the device index: rfcomm0 gives 129 and rfcomm3 gives 132, and the
    // numbers between them stay empty.
    ExpectTable(table, {
                           {129, "Bluetooth 00:1a:7d:da:71:13 channel 1", "/dev/rfcomm0", "rfcomm", "", ""},
                           {132, "HC-05 radio link", "/dev/rfcomm3", "rfcomm", "", ""},
                       });
}

INSTANTIATE_TEST_SUITE_P(LinkForms, Rfcomm, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Symlinks" : "LinkFiles"; });

TEST(PortDetect, AnAliasRowDescribesItsOwnRealTarget) {
    // The target is a real path: judged on this system, not below the fixture root, and given
    // no resources of the fixture's ttyS0 (COM1).
    test::PtyPair pty;
    // The directory is real but nothing named gone is made in it, which gives COM2 a target that
    // does not exist.
    const test::TempDir target("lx40-alias-target");
    const std::string dir = target.path().string();
    PortAliases aliases;
    aliases.Parse("COM1=" + pty.slavePath + ";COM2=" + std::string(dir) + "/gone", "LX40_PORTS");
    TDetectedPortTable table;
    DetectPorts(table, 255, kOldKernel, &aliases);
    const TDetectedPort& com1 = table[0];
    EXPECT_EQ(com1.DevicePath, pty.slavePath);
    EXPECT_EQ(com1.Source, PortSource::Alias);
    // The fixture's own COM1 is the system console and may not be opened, so a true value here
    // shows that the row was judged by the alias target.
    EXPECT_TRUE(com1.MayOpen) << AccessNote(com1);
    EXPECT_EQ(com1.IOLength, 0u);
    EXPECT_FALSE(com1.HasIRQ);
    EXPECT_FALSE(table[1].MayOpen);
    EXPECT_EQ(AccessNote(table[1]), "no device node " + std::string(dir) + "/gone");
}

TEST(PortDetect, AliasesComeFirstAndTheFirstNameStays) {
    PortAliases aliases;
    // The entries that name no port come first: they could mean any port, so they break every
    // alias before them.
    aliases.Parse("COM257=/dev/x;COM0=/dev/y;COM33=/dev/pts/77;COM03=/dev/ttyS0;COM1=/dev/ttyS0",
                  "LX40_PORTS");
    TDetectedPortTable table;
    EXPECT_TRUE(DetectPorts(table, 255, kMachine1, &aliases));
    const TDetectedPort& com1 = table[0];
    EXPECT_EQ(com1.Name, "alias from LX40_PORTS");
    EXPECT_EQ(com1.Source, PortSource::Alias);
    // The alias row describes its own target, not the built-in ttyS0 of the same number.
    EXPECT_EQ(com1.IOLength, 0u);
    EXPECT_FALSE(com1.HasIRQ);
    EXPECT_EQ(table[2].DevicePath, "/dev/ttyS0"); // COM03 is COM3
    // The tree has a real port for this number, the FT232 on ttyUSB0. The alias takes the row even
    // though its target is missing, and the detected port is not moved to another number: the list
    // below still has ttyUSB1 at COM34 and no extra entry.
    const TDetectedPort& com33 = table[32];
    EXPECT_EQ(com33.Name, "alias from LX40_PORTS");
    EXPECT_EQ(com33.DevicePath, "/dev/pts/77");
    EXPECT_FALSE(com33.MayOpen);
    EXPECT_EQ(AccessNote(com33), "no device node /dev/pts/77");

    std::vector<std::string> plain, named;
    ListComPorts(plain, false, kMachine1, &aliases);
    ListComPorts(named, true, kMachine1, &aliases);
    EXPECT_EQ(plain, (std::vector<std::string>{"COM1", "COM3", "COM33", "COM34", "COM65"}));
    // Stops the test on a mismatch, because the next lines index into the list.
    ASSERT_EQ(named.size(), plain.size());
    EXPECT_EQ(named[1], "COM3 - alias from LX40_PORTS (/dev/ttyS0)");
    EXPECT_EQ(named[3], "COM34 - QinHeng Electronics CH340 serial converter (/dev/ttyUSB1)");
}

TEST(PortDetect, ListComPortsRebuildsTheTableEachTime) {
    const PortAliases none;
    std::vector<std::string> first, second;
    ListComPorts(first, true, kMachine1, &none);
    ListComPorts(second, true, kMachine1, &none);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, (std::vector<std::string>{
                         "COM1 - 16550A UART on 00:05, driver serial (/dev/ttyS0)",
                         "COM33 - Future Technology Devices International, Ltd FT232 Serial "
                         "(UART) IC (/dev/ttyUSB0)",
                         "COM34 - QinHeng Electronics CH340 serial converter (/dev/ttyUSB1)",
                         "COM65 - Arduino SA Uno R3 (CDC ACM) (/dev/ttyACM0)"}));
    EXPECT_EQ(DetectedPorts()[32].UsbId, "0403:6001");
    // The second list still holds four strings and the shared table behind DetectedPorts() still
    // holds the ports of machine1. A root without ports must empty both, so nothing from an
    // earlier call survives.
    ListComPorts(second, false, "/nonexistent-root", &none);
    EXPECT_TRUE(second.empty());
    EXPECT_TRUE(DetectedPorts()[32].Name.empty());
}

TEST(PortDetect, OnlyEntriesUpToTheHighestIndexAreFilled) {
    const PortAliases none;
    TDetectedPortTable table;
    table[40].Name = "left alone";
    // The limit is a zero-based index: 31 covers COM1 to COM32. COM33 exists in this tree but sits
    // at index 32, so it is not filled in, and entry 40 is neither filled nor cleared.
    EXPECT_TRUE(DetectPorts(table, 31, kMachine1, &none));
    EXPECT_FALSE(table[0].Name.empty());
    EXPECT_TRUE(table[32].Name.empty());
    EXPECT_EQ(table[40].Name, "left alone");
    EXPECT_FALSE(DetectPorts(table, 255, "/nonexistent-root", &none));
}

} // namespace
} // namespace lx40
