// The receive thread of one opening of a port: it owns the comm backend (the open device), waits
// for line events and hands each one over synchronously to the owning thread, which runs the
// handler there. Created, stopped and joined by the owning thread only; the device is closed
// when the TCommThread is destroyed (after a bounded drain of written bytes).
#pragma once

#include "seriallink/CommBackend.h"
#include "seriallink/HandOver.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace lx40 {

class TCommThread {
public:
    // Runs on the owning thread inside a hand-over: the event mask and the sampled status.
    using EventHandler = std::function<void(std::uint32_t mask, std::uint32_t status)>;

    TCommThread(std::unique_ptr<CommBackend> backend, HandOver& handOver, EventHandler handler);
    ~TCommThread();
    TCommThread(const TCommThread&) = delete;
    TCommThread& operator=(const TCommThread&) = delete;

    // Starts the operating-system thread; throws std::system_error when it cannot be created.
    void Start();
    // Asks the thread to end: the current wait ends and no further hand-over is posted.
    void RequestStop();
    // Serves the thread's hand-overs until it has ended, then joins it.
    void StopAndJoin();
    // Inside one of this thread's own hand-overs: asks it to stop, drains and closes the device
    // now; the thread ends once the hand-over returns (the destructor joins it). Returns why not
    // every written byte left the line (Drain), or no error.
    CommError CloseDeviceNow();
    // From the owning thread, outside a hand-over: stops and joins the thread, drains and closes
    // the device. Returns why not every written byte left the line, or no error.
    CommError Finish();
    bool Running() const { return m_thread.joinable(); }

    // Owning thread: the open device (for writes, modem lines and reads inside hand-overs).
    CommBackend& Backend() { return *m_backend; }

private:
    void Execute();
    // Drains and closes the device once; later calls do nothing.
    CommError CloseDevice();

    std::unique_ptr<CommBackend> m_backend;
    HandOver& m_handOver;
    EventHandler m_handler;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    bool m_deviceClosed = false; // owning thread only
    std::thread m_thread;
};

} // namespace lx40
