/*
 * Passes lines from the owner's thread to a writer thread through a deque; m_mutex guards it
 * together with the counts and flags. Put queues an entry or counts it as dropped, and Run takes
 * entries one at a time and hands them to the sink. Finishing sets m_finishing, and Run ends when
 * nothing is queued or left to report, or when the sink fails.
 */
#include "cli/OutputQueue.h"

#include <utility>

namespace lx40::cli {

OutputQueue::OutputQueue(Sink& sink, std::size_t maxBytes, DropNote dropNote)
    : m_sink(sink), m_maxBytes(maxBytes), m_dropNote(std::move(dropNote)),
      m_thread([this] { Run(); }) {}

OutputQueue::~OutputQueue() {
    Finish();
}

void OutputQueue::QueueLocked(std::string lines) {
    m_queuedBytes += lines.size();
    m_lines.push_back(std::move(lines));
}

// Everything still queued is counted as not written.
void OutputQueue::DropQueuedLocked() {
    for (const std::string& lines : m_lines) {
        ++m_droppedLines;
        m_droppedBytes += lines.size();
    }
    m_lines.clear();
    m_queuedBytes = 0;
}

bool OutputQueue::Put(std::string lines) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failed || m_finishing)
            return false;
        std::string note;
        if (m_droppedLines > 0)
            note = m_dropNote(m_droppedLines, m_droppedBytes);
        // The note needs room too: with a limit of 100, 60 bytes queued, a 20-byte note and 30
        // bytes of lines make 110, so the lines are dropped. An empty queue takes an entry of any
        // size, or one above the limit could never go out.
        if (m_queuedBytes + note.size() + lines.size() > m_maxBytes && !m_lines.empty()) {
            ++m_droppedLines;
            m_droppedBytes += lines.size();
            return false;
        }
        if (!note.empty()) {
            QueueLocked(std::move(note));
            m_droppedLines = m_droppedBytes = 0;
        }
        QueueLocked(std::move(lines));
    }
    m_wake.notify_one();
    return true;
}

bool OutputQueue::Failed() const {
    std::lock_guard lock(m_mutex);
    return m_failed;
}

bool OutputQueue::Finish() {
    {
        std::lock_guard lock(m_mutex);
        m_finishing = true;
    }
    m_wake.notify_one();
    // The destructor finishes again after an explicit finish and then finds the thread already
    // joined.
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return !m_failed;
}

bool OutputQueue::FinishWithin(std::chrono::milliseconds bound) {
    bool gaveUp = false;
    {
        std::unique_lock lock(m_mutex);
        m_finishing = true;
        m_wake.notify_one();
        gaveUp = !m_ended.wait_for(lock, bound, [this] { return m_done; });
    }
    if (gaveUp)
        m_sink.Cancel(); // the write under way gives up; the writer counts the rest
    // This join has no time limit, so it relies on Cancel making the write return.
    const bool ok = Finish();
    return ok && !gaveUp;
}

OutputQueue::Count OutputQueue::NotWritten() const {
    std::lock_guard lock(m_mutex);
    return {m_droppedLines, m_droppedBytes};
}

void OutputQueue::Run() {
    std::unique_lock lock(m_mutex);
    // Called with the mutex held, so FinishWithin cannot miss m_done between its test and its
    // wait.
    const auto end = [&] {
        m_done = true;
        m_ended.notify_all();
    };
    for (;;) {
        m_wake.wait(lock, [this] {
            return !m_lines.empty() || m_finishing || (m_droppedLines > 0);
        });
        std::string lines;
        Count noted; // what a drop note being written reports
        const bool note = m_lines.empty() && m_droppedLines > 0;
        if (!m_lines.empty()) {
            lines = std::move(m_lines.front());
            m_lines.pop_front();
            m_queuedBytes -= lines.size();
        } else if (note) {
            // Everything queued is out and nothing came since: say what was not kept.
            lines = m_dropNote(m_droppedLines, m_droppedBytes);
            noted = {m_droppedLines, m_droppedBytes};
            // Cleared before the write, so that drops during it start a new count.
            m_droppedLines = m_droppedBytes = 0;
        } else {
            return end(); // finishing, and nothing left
        }
        // The sink is called unlocked, so Put does not wait for a slow reader.
        lock.unlock();
        const bool ok = m_sink.Write(lines);
        lock.lock();
        if (!ok) {
            m_failed = true;
            // Counted as not written: these lines (or what the note reported) and the rest.
            m_droppedLines += note ? noted.lines : 1;
            // A failed note made above gives back what it reported, say 3 lines and 120 bytes, not
            // its own length.
            m_droppedBytes += note ? noted.bytes : lines.size();
            DropQueuedLocked();
            return end();
        }
    }
}

} // namespace lx40::cli
