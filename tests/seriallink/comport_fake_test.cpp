// TComPort over a fake backend: events, receive modes, the hand-over at Close, failures.
#include "seriallink/TComPort.h"
#include "support/FakeBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace lx40 {
namespace {

using namespace std::chrono_literals;
using test::FakeLine;

// Drains the port's hand-over queue until pred holds (or 5 s pass).
bool PumpUntil(TComPort& port, const std::function<bool()>& pred) {
    // The condition is tested before the clock and before the queue, so one that already holds
    // returns true without draining anything. Handlers run inside Drain, on the thread that calls
    // this.
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // The short wait matters for conditions that depend on the worker and not on the queue:
        // they are looked at again after 20 ms at most, even when nothing is handed over.
        port.HandOverQueue().WaitFor(20ms);
        port.HandOverQueue().Drain();
    }
    return true;
}

// Both halves are needed. A worker still marked as waiting may have a pushed event it has not
// picked up, and only an empty event list shows that the earlier pushes were taken.
bool WorkerWaiting(FakeLine& line) {
    std::lock_guard lock(line.mutex);
    return line.waiting && line.events.empty();
}

// The test and the port's backend share one FakeLine: the test pushes events and bytes into it and
// reads back the recorded calls. No handler is set at first, so a test can also run a port that
// nobody listens to.
struct Fixture : ::testing::Test {
    std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
    std::vector<std::string> log; // events, on the owning thread (outlives the port)
    TComPort port{test::FakeFactory(line)};

    // Each handler adds one text to the log, so a single comparison checks which events fired,
    // their values and their order.
    void Attach() {
        port.OnPortOpen = [&](TComPort&) { log.push_back("open"); };
        port.OnPortClose = [&](TComPort&) { log.push_back("close"); };
        port.OnError = [&](TComPort&) { log.push_back("error"); };
        port.OnCTSChanged = [&](bool s) { log.push_back(std::string("cts:") + (s ? "1" : "0")); };
        port.OnDSRChanged = [&](bool s) { log.push_back(std::string("dsr:") + (s ? "1" : "0")); };
        port.OnRLSDChanged = [&](bool s) { log.push_back(std::string("rlsd:") + (s ? "1" : "0")); };
        port.OnRingChanged = [&](bool s) { log.push_back(std::string("ring:") + (s ? "1" : "0")); };
        port.ReceiveCallBack = [&](const std::string& d) { log.push_back("rx:" + d); };
    }
    // A failed ASSERT leaves this helper only. The test body would go on with a closed port.
    void OpenPort() {
        port.Port = "/dev/fake0";
        port.Open();
        ASSERT_TRUE(port.Connected());
    }
};

TEST_F(Fixture, OpenAppliesTheLineAndDropsTheModemLines) {
    Attach();
    port.Baud = 2400;
    OpenPort();
    EXPECT_EQ(log, std::vector<std::string>{"open"});
    // The port is still open, so its worker may be using the line too. The lock ends with the test
    // body, before the fixture destroys the port and the device has to be closed.
    std::lock_guard lock(line->mutex);
    EXPECT_FALSE(line->dtr);
    EXPECT_FALSE(line->rts);
    EXPECT_EQ(line->calls[0], "open /dev/fake0");
    EXPECT_EQ(line->calls[1], "line 2400");
    EXPECT_EQ(line->calls[2], "queues 8192 8192");
}

TEST_F(Fixture, FailedOpenFiresOnErrorOnceAndKeepsTheReason) {
    Attach();
    line->openError = EACCES;
    port.Port = "/dev/fake0";
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(log, std::vector<std::string>{"error"});
    EXPECT_EQ(port.LastError().code, EACCES);
    EXPECT_EQ(port.LastError().path, "/dev/fake0");
    EXPECT_NE(port.LastError().Describe().find("Permission denied"), std::string::npos);
    // No group is advised blindly (the node's group may not help): the reason points to the
    // command that judges the node.
    EXPECT_EQ(port.LastError().Describe().find("usermod"), std::string::npos);
    EXPECT_NE(port.LastError().Describe().find("lx40 ports --details"), std::string::npos);
}

TEST_F(Fixture, EmptyPortFailsWithoutReachingTheDevice) {
    Attach();
    port.Port = "";
    port.Open();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(log, std::vector<std::string>{"error"});
    EXPECT_EQ(port.LastError().code, ENOENT);
    std::lock_guard lock(line->mutex);
    EXPECT_TRUE(line->calls.empty());
}

TEST_F(Fixture, CallsWhileClosedOrOpenTwiceChangeNothing) {
    Attach();
    port.Close();
    EXPECT_FALSE(port.SendString("x"));
    port.SetDTR(true);
    port.SetRTS(true);
    OpenPort();
    port.Open();
    // An empty string on an open port counts as sent, yet no write may reach the device: the
    // written bytes are still empty at the end.
    EXPECT_TRUE(port.SendString(""));
    port.Close();
    port.Close();
    // One pair is all that may be logged. The Close before the first opening, the second Open and
    // the last Close fire nothing, and the refused SendString and line changes do not raise
    // OnError.
    EXPECT_EQ(log, (std::vector<std::string>{"open", "close"}));
    std::lock_guard lock(line->mutex);
    EXPECT_EQ(line->opens, 1);
    EXPECT_EQ(line->closes, 1);
    EXPECT_TRUE(line->written.empty());
}

// A modem line of a port that is not open (before the first opening, after one has ended) is
// not moved, and the reason is kept as for a write.
struct ModemLineRow {
    const char* name;
    // A pointer to the setter lets one test body serve both lines.
    bool (TComPort::*set)(bool);
};
// Fixture is already a ::testing::Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class ModemLineWhileClosed : public Fixture, public ::testing::WithParamInterface<ModemLineRow> {};

// The two halves differ in what the port has been through: before any opening there is just the
// code to check, while after a Close the error must also still name the device that was open.
TEST_P(ModemLineWhileClosed, FailsAndKeepsTheReason) {
    EXPECT_FALSE((port.*GetParam().set)(true));
    EXPECT_EQ(port.LastIoError().code, EBADF);
    OpenPort();
    port.Close();
    EXPECT_FALSE((port.*GetParam().set)(false));
    EXPECT_EQ(port.LastIoError().code, EBADF);
    EXPECT_EQ(port.LastIoError().path, "/dev/fake0");
    std::lock_guard lock(line->mutex);
    EXPECT_EQ(line->calls.back(), "close"); // the device was not reached
}

INSTANTIATE_TEST_SUITE_P(Lines, ModemLineWhileClosed,
                         ::testing::Values(ModemLineRow{"DTR", &TComPort::SetDTR},
                                           ModemLineRow{"RTS", &TComPort::SetRTS}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Fixture, WritesAndLinesGoToTheDeviceInOrderAndCloseDrainsFirst) {
    OpenPort();
    EXPECT_TRUE(port.SendString("<>"));
    port.SetDTR(true);
    port.SetDTR(false);
    EXPECT_TRUE(port.SendString("<,<<>"));
    port.Close();
    std::lock_guard lock(line->mutex);
    // The calls made while opening come first, so the list is compared from its end: two writes,
    // two DTR changes, the drain and the close make six.
    const std::vector<std::string> tail(line->calls.end() - 6, line->calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"write <>", "dtr on", "dtr off", "write <,<<>",
                                              "drain", "close"}));
}

// The mask tells which lines changed and the status holds their sampled levels. The expected texts
// are in firing order.
struct StatusRow {
    std::uint32_t mask;
    std::uint32_t status;
    std::vector<std::string> events;
};
class StatusEvents : public Fixture, public ::testing::WithParamInterface<StatusRow> {};

// A handler receives the opposite of the sampled level: a CTS event with CtsOn set logs "cts:0",
// and the same event with status 0 logs "cts:1".
TEST_P(StatusEvents, FireWithTheComplementOfTheSampledStatus) {
    Attach();
    OpenPort();
    log.clear();
    line->Push({false, GetParam().mask, GetParam().status});
    ASSERT_TRUE(PumpUntil(port, [&] { return log.size() >= GetParam().events.size(); }));
    // Enough events having arrived does not show that no more will come. Pumping on until the
    // worker waits again lets a surplus event land in the log before the comparison.
    ASSERT_TRUE(PumpUntil(port, [&] { return WorkerWaiting(*line); }));
    EXPECT_EQ(log, GetParam().events);
}

// The last row sets all five bits at once and fixes the order CTS, DSR, RLSD, ring, error. With
// only CtsOn and RlsdOn sampled, the values come out as 0, 1, 0, 1.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusEvents,
    ::testing::Values(StatusRow{ev::Cts, 0, {"cts:1"}}, StatusRow{ev::Cts, ms::CtsOn, {"cts:0"}},
                      StatusRow{ev::Dsr, 0, {"dsr:1"}}, StatusRow{ev::Dsr, ms::DsrOn, {"dsr:0"}},
                      StatusRow{ev::Rlsd, ms::RlsdOn, {"rlsd:0"}},
                      StatusRow{ev::Ring, 0, {"ring:1"}},
                      StatusRow{ev::Ring, ms::RingOn, {"ring:0"}}, StatusRow{ev::Err, 0, {"error"}},
                      StatusRow{ev::Cts | ev::Dsr | ev::Rlsd | ev::Ring | ev::Err,
                                ms::CtsOn | ms::RlsdOn,
                                {"cts:0", "dsr:1", "rlsd:0", "ring:1", "error"}}));

// A message ends at CR LF, even when the pair is split between two reads: "AB", "C\r" and "\nDE"
// give "ABC\r\n" and leave "DE" behind. The next chunk completes two messages, "DEX" and "Y", but
// its hand-over delivers only the first.
TEST_F(Fixture, TerminatedModeDeliversOneMessagePerHandOver) {
    Attach();
    OpenPort();
    log.clear();
    // Settling after each chunk lets the worker finish it before the next one arrives. Without
    // that, chunks could be read together and the number of hand-overs, which decides what is
    // delivered, would be left to chance.
    const auto settle = [&] { ASSERT_TRUE(PumpUntil(port, [&] { return WorkerWaiting(*line); })); };
    line->Receive("AB");
    settle();
    line->Receive("C\r");
    settle();
    EXPECT_TRUE(log.empty());
    line->Receive("\nDE");
    settle();
    EXPECT_EQ(log, std::vector<std::string>{"rx:ABC\r\n"});
    line->Receive("X\r\nY\r\n");
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"rx:ABC\r\n", "rx:DEX\r\n"}));
    // "Y" CR LF waits for the next hand-over with the received bit, even one with no bytes.
    line->Push({false, ev::RxChar, 0});
    settle();
    EXPECT_EQ(log, (std::vector<std::string>{"rx:ABC\r\n", "rx:DEX\r\n", "rx:Y\r\n"}));
}

// Raw mode looks for no terminator, so the lone CR passes straight through. A received bit with no
// bytes behind it still calls the receiver, with an empty string.
TEST_F(Fixture, RawModeDeliversEveryReadIncludingAnEmptyOne) {
    Attach();
    port.ReceiveMode = rmRAW;
    OpenPort();
    log.clear();
    line->Receive("A\r");
    ASSERT_TRUE(PumpUntil(port, [&] { return WorkerWaiting(*line); }));
    line->Push({false, ev::RxChar, 0});
    ASSERT_TRUE(PumpUntil(port, [&] { return WorkerWaiting(*line) && log.size() >= 2; }));
    EXPECT_EQ(log, (std::vector<std::string>{"rx:A\r", "rx:"}));
}

TEST_F(Fixture, BytesWithoutAReceiverAreReadAndDropped) {
    OpenPort();
    line->Receive("lost\r\n");
    // The worker must have taken the bytes before a receiver is attached, otherwise they would
    // rightly be delivered to it.
    ASSERT_TRUE(PumpUntil(port, [&] {
        std::lock_guard lock(line->mutex);
        return line->rx.empty();
    }));
    Attach();
    // This wakes the receive path once more. Had the complete line been kept, it would be
    // delivered now and show up in the log.
    line->Push({false, ev::RxChar, 0});
    ASSERT_TRUE(PumpUntil(port, [&] { return WorkerWaiting(*line); }));
    EXPECT_TRUE(log.empty());
}

TEST_F(Fixture, CloseServesAPendingHandOverAndFiresNothingButOnPortClose) {
    Attach();
    OpenPort();
    log.clear();
    // The worker blocks in a hand-over that nobody drains; Close must still finish.
    line->Receive("late\r\n");
    line->Push({false, ev::Cts | ev::Err, 0});
    // This only waits until a hand-over is queued and does not serve it, so the worker is still
    // held up when Close is called.
    ASSERT_TRUE(port.HandOverQueue().WaitFor(5s));
    port.Close();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(log, std::vector<std::string>{"close"});
    EXPECT_EQ(port.HandOverQueue().Pending(), 0u);
    // A further Drain shows that nothing was left queued that could call a handler of the closed
    // port.
    port.HandOverQueue().Drain();
    EXPECT_EQ(log, std::vector<std::string>{"close"});
}

// Close runs here inside Drain, while the worker's hand-over is still being served, so it must not
// wait for that hand-over to end. The event carries CTS and DSR together, and closing in the first
// handler must suppress the second.
TEST_F(Fixture, AHandlerMayCloseThePortFromInsideAnEvent) {
    Attach();
    port.OnCTSChanged = [&](bool) {
        log.push_back("cts");
        port.Close();
    };
    OpenPort();
    log.clear();
    line->Push({false, ev::Cts | ev::Dsr, 0});
    ASSERT_TRUE(PumpUntil(port, [&] { return !port.Connected(); }));
    EXPECT_EQ(log, (std::vector<std::string>{"cts", "close"})); // no DSR event after Close
    {
        // The lock has a block of its own because the port opened again below works on the same
        // line and needs its mutex free.
        std::lock_guard lock(line->mutex);
        EXPECT_EQ(line->closes, 1); // the device is closed at once
    }
    OpenPort(); // and the port opens again
    EXPECT_TRUE(port.Connected());
}

// The fixture's own port is never opened here, so the single close on the shared line belongs to
// the destroyed one.
TEST_F(Fixture, DestroyingAnOpenPortClosesIt) {
    auto other = std::make_unique<TComPort>(test::FakeFactory(line));
    bool closed = false;
    other->OnPortClose = [&](TComPort&) { closed = true; };
    other->Port = "/dev/fake0";
    other->Open();
    ASSERT_TRUE(other->Connected());
    other.reset();
    EXPECT_TRUE(closed);
    std::lock_guard lock(line->mutex);
    EXPECT_EQ(line->closes, 1);
}

TEST_F(Fixture, ManyEventsUnderLoadReachTheOwner) {
    int cts = 0;
    // A plain int is enough: the feeder only pushes events, while the handler runs on the thread
    // that drains the queue.
    port.OnCTSChanged = [&](bool) { ++cts; };
    OpenPort();
    std::thread feeder([&] {
        for (int i = 0; i < 500; ++i)
            line->Push({false, ev::Cts, 0});
    });
    // The count must reach exactly 500. The events are all alike, so this also shows that equal
    // ones are not merged into one.
    ASSERT_TRUE(PumpUntil(port, [&] { return cts == 500; }));
    feeder.join();
    port.Close();
}

} // namespace
} // namespace lx40
