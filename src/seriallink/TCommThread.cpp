/*
 * Runs the wait loop of one open port and takes it down in order. Each event is posted to the
 * owning thread, and the loop waits until its handler has run there. Shutdown therefore keeps
 * serving the queue until the loop reports its end, and only then joins, drains and closes.
 */
#include "seriallink/TCommThread.h"

#include <chrono>

namespace lx40 {

TCommThread::TCommThread(std::unique_ptr<CommBackend> backend, HandOver& handOver,
                         EventHandler handler)
    : m_backend(std::move(backend)), m_handOver(handOver), m_handler(std::move(handler)) {}

TCommThread::~TCommThread() {
    Finish();
}

void TCommThread::Start() {
    m_thread = std::thread([this] { Execute(); });
}

void TCommThread::RequestStop() {
    // Set before the wait is cancelled, so that the woken loop sees the flag.
    m_stop.store(true, std::memory_order_release);
    m_backend->CancelWait();
}

CommError TCommThread::CloseDevice() {
    if (m_deviceClosed)
        return {};
    m_deviceClosed = true;
    CommError e = m_backend->Drain();
    m_backend->Close();
    return e;
}

CommError TCommThread::CloseDeviceNow() {
    RequestStop();
    return CloseDevice();
}

CommError TCommThread::Finish() {
    StopAndJoin();
    return CloseDevice();
}

void TCommThread::StopAndJoin() {
    // A thread that never started skips the join; Finish still closes the device.
    if (!m_thread.joinable())
        return;
    RequestStop();
    // A thread blocked in a hand-over can only reach its end once that hand-over has run.
    while (!m_finished.load(std::memory_order_acquire)) {
        m_handOver.WaitFor(std::chrono::milliseconds(50));
        m_handOver.Drain();
    }
    m_thread.join();
    m_handOver.Drain(); // nothing can be left, but never leave a job behind
}

void TCommThread::Execute() {
    while (!m_stop.load(std::memory_order_acquire)) {
        const LineEvents events = m_backend->WaitEvent();
        if (events.stopped || m_stop.load(std::memory_order_acquire))
            break;
        if (events.mask == 0)
            continue;
        // Capturing locals by reference relies on Post returning only after the job has run.
        m_handOver.Post([&] { m_handler(events.mask, events.status); });
    }
    m_finished.store(true, std::memory_order_release);
    m_handOver.Wake();
}

} // namespace lx40
