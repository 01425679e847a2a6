// The upload sequence driven by a recorder of hooks with a fake clock (no real pauses), over a
// fake line for the order of every step, and over a pseudo terminal for the bytes.
#include "HookRecorder.h"
#include "seriallink/TComPort.h"
#include "settings/SettingsPacket.h"
#include "support/PtyPair.h"
#include "upload/UploadSequence.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace lx40 {
namespace {

using Recorder = test::HookRecorder;

// The calls expected for one packet on an open port: "<>" goes out by itself 10 ms ahead of the
// packet, and the drain precedes the close. The cursor and the buttons come back in the reverse of
// the order in which they were taken. The pauses add up to 10 + 100 + 10 = 120 ms.
std::vector<std::string> Burst(const std::string& packet) {
    return {"buttons off", "busy on",   "write <>",  "sleep 10", "write " + packet,
            "process",     "sleep 100", "drain",     "close",    "process",
            "sleep 10",    "busy off",  "buttons on"};
}

// The calls of a successful open, which come before any hook is called: the buttons and the cursor
// are touched only once the port is there.
std::vector<std::string> Opening(int baud) {
    return {"open /dev/fake0", "line " + std::to_string(baud), "queues 8192 8192"};
}

// Takes the first list by value, so calls can be nested to join three parts without changing any
// of them.
std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct BaudRow {
    int verziogroup;
    int baud;
};
class DisplayTestBaud : public ::testing::TestWithParam<BaudRow> {};

TEST_P(DisplayTestBaud, RunsTheBurstInOrderAtTheBaudOfTheVersion) {
    Recorder hooks;
    TComPort port(test::FakeFactory(hooks.line));
    const SendResult r = displayTest("/dev/fake0", GetParam().verziogroup, hooks, port);
    EXPECT_TRUE(r.ok());
    // What the window's status line and lx40 report: port, rate and the bytes the port took.
    EXPECT_EQ(r.port, "/dev/fake0");
    EXPECT_EQ(r.baud, static_cast<std::uint32_t>(GetParam().baud));
    EXPECT_EQ(r.bytes, 7u); // "<>" and "<,<<>"
    EXPECT_EQ(hooks.Calls(), Concat(Opening(GetParam().baud), Burst("<,<<>")));
    // The sequence closes the port itself; the caller gets it back unconnected.
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(hooks.sleptMs, 120);
}

// Only 0 selects 2400 baud; the other values tried, a negative one included, go at 9600.
INSTANTIATE_TEST_SUITE_P(Versions, DisplayTestBaud,
                         ::testing::Values(BaudRow{0, 2400}, BaudRow{1, 9600}, BaudRow{-1, 9600},
                                           BaudRow{7, 9600}));

TEST(UploadSequence, AltHeldPulsesDtrAndWaitsBeforeTheFirstByte) {
    Recorder hooks;
    hooks.alt = true;
    TComPort port(test::FakeFactory(hooks.line));
    sendpacket("/dev/fake0", 1, "<,1,>", hooks, port);
    // The pulse sits between the opening and the burst, with a busy cursor of its own that is
    // switched off again before the burst disables the buttons.
    const std::vector<std::string> pulse = {"busy on", "dtr on",     "sleep 50",
                                            "dtr off", "sleep 2500", "busy off"};
    EXPECT_EQ(hooks.Calls(), Concat(Concat(Opening(9600), pulse), Burst("<,1,>")));
    // 50 + 2500 for the pulse and 120 for the burst.
    EXPECT_EQ(hooks.sleptMs, 2670); // recorded, not slept
}

// One way for the open to fail. The fake line answers with openError, and reachesDevice tells
// whether the log shows an attempt to open the device at all.
struct FailRow {
    const char* port;
    int openError;
    const char* reasonPart;
    bool reachesDevice;
};
class PortFailure : public ::testing::TestWithParam<FailRow> {};

TEST_P(PortFailure, ShowsTheNoticeWithTheReasonAndChangesNothingElse) {
    Recorder hooks;
    // With Alt held, a sequence that went on after the failed open would leave its DTR pulse in
    // the log, and the comparison below would catch it.
    hooks.alt = true;
    hooks.line->openError = GetParam().openError;
    TComPort port(test::FakeFactory(hooks.line));
    const SendResult r = sendpacket(GetParam().port, 0, "<,1,>", hooks, port);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.bytes, 0u);
    // Only a part of the text is compared, since the rest of the description may vary.
    EXPECT_NE(r.openError.Describe().find(GetParam().reasonPart), std::string::npos);
    std::vector<std::string> expected;
    if (GetParam().reachesDevice)
        expected.push_back("open " + std::string(GetParam().port));
    expected.push_back("open failed | " + r.openError.Describe());
    EXPECT_EQ(hooks.Calls(), expected);
}

// The first two rows leave openError at 0, so the fake line would have accepted them: their
// refusal comes from the port name alone, before the device is tried. The last two names are valid
// and fail with the device's own error.
INSTANTIATE_TEST_SUITE_P(
    Cases, PortFailure,
    ::testing::Values(FailRow{"", 0, "no port selected", false},
                      FailRow{"COM999", 0, "not a port name", false},
                      FailRow{"/dev/fake0", EBUSY, "held by another program", true},
                      FailRow{"/dev/fake0", EACCES, "Permission denied", true}));

// A write the driver refuses and bytes lost at the close are told apart, each with its reason.
TEST(UploadSequence, AWriteFailureAndALossAtTheCloseAreReportedApart) {
    struct Row {
        int writeErrno, drainErrno;
        bool writeFailed, lostAtClose;
    };
    // All four combinations. The last one shows that a failed write neither hides the loss at the
    // close nor is overwritten by it.
    for (const Row& row : {Row{0, 0, false, false}, Row{EIO, 0, true, false},
                           Row{0, EIO, false, true}, Row{EIO, EIO, true, true}}) {
        // A new recorder for each row brings a new fake line, so no error or logged call carries
        // over from the row before.
        Recorder hooks;
        hooks.line->writeErrno = row.writeErrno;
        hooks.line->drainErrno = row.drainErrno;
        TComPort port(test::FakeFactory(hooks.line));
        const SendResult r = sendpacket("/dev/fake0", 1, "<,1,>", hooks, port);
        SCOPED_TRACE(testing::Message() << "write " << row.writeErrno << " drain " << row.drainErrno);
        EXPECT_TRUE(r.opened);
        EXPECT_EQ(!r.writeError.ok(), row.writeFailed) << r.writeError.Describe();
        EXPECT_EQ(!r.closeError.ok(), row.lostAtClose) << r.closeError.Describe();
        if (row.writeFailed) {
            EXPECT_EQ(r.writeError.call, "write");
        }
        EXPECT_EQ(r.ok(), !row.writeFailed && !row.lostAtClose);
        // Counts what the port accepted: 2 bytes of "<>" and 5 of "<,1,>" make 7. A loss at the
        // drain leaves the count at 7, so bytes alone does not prove delivery; ok() has to be
        // asked.
        EXPECT_EQ(r.bytes, row.writeFailed ? 0u : 7u);
    }
}

TEST(UploadSequence, ACommaIsRefusedWithItsNoticeAndNothingIsSentOrSaved) {
    Recorder hooks;
    TComPort port(test::FakeFactory(hooks.line));
    DisplaySettings s;
    // The comma separates the fields of a packet, so it cannot be a value within one.
    s.tm = ',';
    s.Comport_up = "/dev/fake0";
    const UploadResult r = uploadSettings(s, hooks, port);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.ShouldSave());
    const std::string comma = std::to_string(static_cast<int>(PacketError::Comma));
    // The refusal is the only call: no button, cursor or port was touched. The line ends in a
    // blank because this refusal leaves its field empty.
    EXPECT_EQ(hooks.Calls(), std::vector<std::string>{"refused " + comma + " "});
}

// A list without an item gives no packet the display takes: refused like the comma, through the
// hooks' refusal, which a front end words from its fields.
TEST(UploadSequence, AListWithoutAnItemIsRefusedAndNothingIsSentOrSaved) {
    // Keeps each refusal whole instead of logging it, so its fields can be checked and the log
    // stays empty unless the sequence goes on.
    struct RefusalRecorder : Recorder {
        std::vector<PacketResult> refusals;
        void ShowRefusal(const PacketResult& refusal) override { refusals.push_back(refusal); }
    } hooks;
    TComPort port(test::FakeFactory(hooks.line));
    DisplaySettings s;
    s.bd = -1;
    s.Comport_up = "/dev/fake0";
    const UploadResult r = uploadSettings(s, hooks, port);
    EXPECT_TRUE(r.refused);
    EXPECT_FALSE(r.ShouldSave());
    EXPECT_TRUE(hooks.Calls().empty()); // the port was never opened
    // Stops the test here if the count differs, since the lines below index the first element.
    ASSERT_EQ(hooks.refusals.size(), 1u);
    EXPECT_EQ(hooks.refusals[0].error, PacketError::NotInList);
    EXPECT_EQ(hooks.refusals[0].field, "bd");
}

TEST(UploadSequence, SettingsGoToTheirPortAndAreSavedEvenWhenThePortFails) {
    DisplaySettings s;
    s.Comport_up = "/dev/fake0";
    s.verziogroup = 0;
    // Built by the same function the upload relies on, so this test covers the port, the rate and
    // the order of steps, not the packet's format.
    const std::string packet = buildSettingsPacket(s).packet;
    {
        Recorder hooks;
        TComPort port(test::FakeFactory(hooks.line));
        const UploadResult r = uploadSettings(s, hooks, port);
        EXPECT_TRUE(r.ShouldSave());
        EXPECT_TRUE(r.send.ok());
        EXPECT_EQ(hooks.Calls(), Concat(Opening(2400), Burst(packet)));
    }
    {
        Recorder hooks;
        // A failed open still leaves the settings worth saving. Only a refusal, where no valid
        // packet exists, makes ShouldSave false in these tests.
        hooks.line->openError = ENOENT;
        TComPort port(test::FakeFactory(hooks.line));
        const UploadResult r = uploadSettings(s, hooks, port);
        EXPECT_FALSE(r.send.opened);
        EXPECT_TRUE(r.ShouldSave());
    }
}

// Hooks that only keep time; the bytes are read at the far end of a pseudo terminal.
struct QuietHooks : UploadHooks {
    void SetBusyCursor(bool) override {}
    void SetButtonsEnabled(bool) override {}
    void ProcessMessages() override {}
    // No Alt, so no DTR pulse comes before the bytes.
    bool IsAltHeld() override { return false; }
    void Sleep(int) override {}
    void ShowOpenFailure(const CommError&) override { ++notices; }
    void ShowRefusal(const PacketResult&) override { ++notices; }
    // Counts failed opens and refusals alike; a clean run leaves it at 0.
    int notices = 0;
};

TEST(UploadOnPty, TheDisplayTestAndAnUploadArriveWholeAndInOrder) {
    test::PtyPair pty;
    QuietHooks hooks;
    TComPort port;
    EXPECT_TRUE(displayTest(pty.slavePath, 0, hooks, port).ok());
    // Takes the 7 bytes of the display test off the master, so that the next read begins with the
    // upload's own "<>".
    EXPECT_EQ(pty.ReadSome(7), "<><,<<>");

    DisplaySettings s;
    s.Comport_up = pty.slavePath;
    s.verziogroup = 0; // 2400 baud
    const std::string packet = buildSettingsPacket(s).packet;
    // An empty packet would reduce the comparison below to "<>" and prove nothing about the
    // settings.
    ASSERT_FALSE(packet.empty());
    EXPECT_TRUE(uploadSettings(s, hooks, port).send.ok());
    // Asks for exactly the opener and the packet, so the read ends once both have arrived and
    // waits out the quiet time only if bytes are short.
    EXPECT_EQ(pty.ReadSome(2 + packet.size()), "<>" + packet);
    EXPECT_EQ(hooks.notices, 0);

    TComPort other; // the port is free again at once
    other.Port = pty.slavePath;
    other.Open();
    EXPECT_TRUE(other.Connected());
}

} // namespace
} // namespace lx40
