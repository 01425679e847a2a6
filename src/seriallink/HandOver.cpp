/*
 * Runs jobs on the draining thread while their posters block. The queue holds pointers to entries
 * on the posters' stacks, so Post may return only once Drain has marked its entry done. One mutex
 * guards the queue, the done flags and m_woken, another the waker; jobs run with neither held.
 */
#include "seriallink/HandOver.h"

namespace lx40 {

void HandOver::SetWaker(std::function<void()> waker) {
    std::lock_guard lock(m_wakerMutex);
    m_waker = std::move(waker);
}

void HandOver::Post(Job job) {
    Entry entry{std::move(job), false};
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(&entry);
    }
    m_ownerCv.notify_all();
    {
        // Held during the call, so SetWaker waits for a running waker; a waker that calls SetWaker
        // would deadlock.
        std::lock_guard lock(m_wakerMutex);
        if (m_waker)
            m_waker();
    }
    std::unique_lock lock(m_mutex);
    m_workerCv.wait(lock, [&] { return entry.done; });
}

std::size_t HandOver::Drain(std::size_t most) {
    std::size_t ran = 0;
    while (ran < most) {
        Entry* entry = nullptr;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return ran;
            entry = m_queue.front();
            m_queue.pop_front();
        }
        // Marks the job done (releasing its worker) whether or not it throws.
        struct Release {
            HandOver& self;
            Entry* entry;
            ~Release() {
                {
                    // Once this lock is released the worker may return and destroy the entry, so
                    // nothing later touches it.
                    std::lock_guard lock(self.m_mutex);
                    entry->done = true;
                }
                self.m_workerCv.notify_all();
            }
        } release{*this, entry};
        // If the job throws, Drain ends here and later jobs stay queued.
        entry->job();
        ++ran;
    }
    return ran;
}

bool HandOver::WaitFor(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    m_ownerCv.wait_for(lock, timeout, [&] { return !m_queue.empty() || m_woken; });
    // Clears the flag, so one Wake ends one wait, even when it came before the wait began.
    m_woken = false;
    return !m_queue.empty();
}

void HandOver::Wake() {
    {
        std::lock_guard lock(m_mutex);
        m_woken = true;
    }
    m_ownerCv.notify_all();
}

std::size_t HandOver::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_queue.size();
}

} // namespace lx40
