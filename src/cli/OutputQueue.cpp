#include "cli/OutputQueue.h"

#include <algorithm>

namespace lx40::cli {

OutputQueue::OutputQueue(std::ostream& out, std::size_t maxBytes, DropNote dropNote)
    : m_out(out), m_maxBytes(maxBytes), m_dropNote(std::move(dropNote)),
      m_thread([this] { Run(); }) {}

OutputQueue::~OutputQueue() {
    Finish();
}

void OutputQueue::QueueLocked(std::string lines) {
    m_queuedBytes += lines.size();
    m_lines.push_back(std::move(lines));
}

bool OutputQueue::Put(std::string lines) {
    {
        std::lock_guard lock(m_mutex);
        if (m_failed || m_finishing)
            return false;
        std::string note;
        if (m_droppedLines > 0)
            note = m_dropNote(m_droppedLines, m_droppedBytes);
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
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return !m_failed;
}

void OutputQueue::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] {
            return !m_lines.empty() || m_finishing || (m_droppedLines > 0);
        });
        std::string lines;
        if (!m_lines.empty()) {
            lines = std::move(m_lines.front());
            m_lines.pop_front();
            m_queuedBytes -= lines.size();
        } else if (m_droppedLines > 0) {
            // Everything queued is out and nothing came since: say what was not kept.
            lines = m_dropNote(m_droppedLines, m_droppedBytes);
            m_droppedLines = m_droppedBytes = 0;
        } else {
            return; // finishing, and nothing left
        }
        lock.unlock();
        m_out << lines;
        m_out.flush();
        const bool ok = static_cast<bool>(m_out);
        lock.lock();
        if (!ok) {
            m_failed = true;
            m_lines.clear();
            m_queuedBytes = 0;
            return;
        }
    }
}

} // namespace lx40::cli
