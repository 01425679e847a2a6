// Lines for an output stream, written by a thread of their own, so that a program that must keep
// reading its input (the monitor on its line) never waits for a slow reader of its output. At
// most maxBytes of lines wait; a line that finds no room is not kept but counted, and the count
// goes out as a line of its own (made by `dropNote`) as soon as there is room again, in its place
// among the lines. Put, Failed and Finish are called from one thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace lx40::cli {

class OutputQueue {
public:
    // dropNote(lines, bytes): the line (with its new line) that reports what was not kept.
    using DropNote = std::function<std::string(std::uint64_t lines, std::uint64_t bytes)>;

    OutputQueue(std::ostream& out, std::size_t maxBytes, DropNote dropNote);
    // Finishes (see Finish).
    ~OutputQueue();
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;

    // Queues one or more whole lines; false when there was no room (they are counted).
    bool Put(std::string lines);
    // The output stream failed (nobody reads it any more): nothing more is written.
    bool Failed() const;
    // Writes what waits (and a last drop note), then ends the thread. False when the output
    // failed.
    bool Finish();

private:
    void Run();
    void QueueLocked(std::string lines);

    std::ostream& m_out;
    const std::size_t m_maxBytes;
    DropNote m_dropNote;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_lines;
    std::size_t m_queuedBytes = 0;
    std::uint64_t m_droppedLines = 0;
    std::uint64_t m_droppedBytes = 0;
    bool m_finishing = false;
    bool m_failed = false;
    std::thread m_thread;
};

} // namespace lx40::cli
