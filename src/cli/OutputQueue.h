// Lines for an output, written by a thread of their own, so that a program that must keep
// reading its input (the monitor on its line) never waits for a slow reader of its output. At
// most maxBytes of lines wait; a line that finds no room is not kept but counted, and the count
// goes out as a line of its own (made by `dropNote`) as soon as there is room again, in its place
// among the lines. Put, Failed, Finish, FinishWithin and NotWritten are called from one thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace lx40::cli {

class OutputQueue {
public:
    // Where the lines go. Write (the writer thread) writes one text whole, false when the output
    // failed; Cancel (the owner's thread) makes a Write under way, and every later one, give up
    // soon with false.
    class Sink {
    public:
        virtual ~Sink() = default;
        virtual bool Write(std::string_view text) = 0;
        virtual void Cancel() = 0;
    };

    // dropNote(lines, bytes): the line (with its new line) that reports what was not kept.
    using DropNote = std::function<std::string(std::uint64_t lines, std::uint64_t bytes)>;

    OutputQueue(Sink& sink, std::size_t maxBytes, DropNote dropNote);
    // Finishes (see Finish).
    ~OutputQueue();
    OutputQueue(const OutputQueue&) = delete;
    OutputQueue& operator=(const OutputQueue&) = delete;

    // Queues one or more whole lines; false when there was no room (they are counted).
    bool Put(std::string lines);
    // The output failed (nobody reads it any more): nothing more is written.
    bool Failed() const;
    // Writes what waits (and a last drop note), then ends the thread. False when the output
    // failed.
    bool Finish();
    // As Finish, but what is not written within `bound` (a reader that has stopped reading) is
    // given up and counted in NotWritten. False when the output failed or something was given up.
    bool FinishWithin(std::chrono::milliseconds bound);

    // After a finish: the reports (Put calls) and bytes that never reached the output.
    struct Count {
        std::uint64_t lines = 0;
        std::uint64_t bytes = 0;
    };
    Count NotWritten() const;

private:
    void Run();
    void QueueLocked(std::string lines);
    void DropQueuedLocked();

    Sink& m_sink;
    const std::size_t m_maxBytes;
    DropNote m_dropNote;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended; // the writer thread has ended (m_done)
    std::deque<std::string> m_lines;
    std::size_t m_queuedBytes = 0;
    std::uint64_t m_droppedLines = 0;
    std::uint64_t m_droppedBytes = 0;
    bool m_finishing = false;
    bool m_failed = false;
    bool m_done = false;
    std::thread m_thread;
};

} // namespace lx40::cli
