// The synchronous hand-over from a worker thread to the owning (GUI) thread. Post (worker) queues
// a job and blocks until the owning thread has run it with Drain. The owning thread drains when
// the waker tells it to (the Qt layer wakes its event loop with a queued call; a terminal program
// drains in its own loop). A job that throws still releases its worker; the exception reaches
// the caller of Drain on the owning thread, never the worker.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace lx40 {

class HandOver {
public:
    using Job = std::function<void()>;

    HandOver() = default;
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;

    // Owning thread. Called (from the posting thread) after each job is queued; must only wake
    // the owning thread, never run jobs itself. An empty function removes the waker; once
    // SetWaker returns, the old waker is not running and will not run again.
    void SetWaker(std::function<void()> waker);

    // Worker thread: queues the job and returns once the owning thread has run it.
    void Post(Job job);

    // Owning thread: runs the queued jobs, in order, at most `most` of them (also those queued
    // while it runs: a worker that posts again at once keeps an unbounded Drain going). Returns
    // how many ran.
    std::size_t Drain(std::size_t most = SIZE_MAX);

    // Owning thread: waits until a job is queued or Wake is called, at most timeout. True when a
    // job is waiting.
    bool WaitFor(std::chrono::milliseconds timeout);

    // Any thread: ends a WaitFor early (a worker that is about to end calls it).
    void Wake();

    // Any thread: jobs queued and not yet run.
    std::size_t Pending() const;

private:
    struct Entry {
        Job job;
        bool done = false;
    };

    mutable std::mutex m_mutex;
    std::condition_variable m_ownerCv;  // owning thread waits in WaitFor
    std::condition_variable m_workerCv; // workers wait for their job to be done
    std::deque<Entry*> m_queue;
    bool m_woken = false;

    std::mutex m_wakerMutex;
    std::function<void()> m_waker;
};

} // namespace lx40
