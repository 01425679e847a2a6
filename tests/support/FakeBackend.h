// A comm backend for tests: the test plays the line (events, received bytes, open failures) and
// reads back what the component did (writes, modem lines, calls).
#pragma once

#include "seriallink/CommBackend.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lx40::test {

// The state a test shares with its backends, which touch it under mutex. cv announces a new event,
// a cancel and a thread entering WaitEvent, so a test can also wait on it for `waiting`.
struct FakeLine {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<LineEvents> events;
    bool cancelled = false;
    bool waiting = false; // the receive thread is inside WaitEvent
    std::string rx;       // bytes waiting to be read
    std::string written;
    std::vector<std::string> calls;
    int openError = 0;
    int writeErrno = 0; // every write fails with it
    int drainErrno = 0; // the drain at the close fails with it (bytes discarded)
    bool dtr = true, rts = true; // a fresh open raises both
    int opens = 0, closes = 0;
    LineSettings line; // the last SetLine
    // A sender that never pauses: while `flood` bytes are left, every read returns up to
    // `floodPerRead` of them (after `floodPause`), whatever rx holds.
    std::size_t flood = 0;
    // With flood at 10000 and a large max, the reads give 4096, 4096 and 1808 bytes.
    std::size_t floodPerRead = 4096;
    std::chrono::microseconds floodPause{0};

    void Push(LineEvents e) {
        {
            std::lock_guard lock(mutex);
            events.push_back(e);
        }
        cv.notify_all();
    }
    // With event false the bytes just lie in rx: no event is queued for them, but ClearErrors
    // counts them and Read returns them.
    void Receive(const std::string& bytes, bool event = true) {
        {
            std::lock_guard lock(mutex);
            rx += bytes;
            if (event)
                events.push_back({false, ev::RxChar, 0});
        }
        cv.notify_all();
    }
};

// Acts on the shared FakeLine under its mutex, since one thread may sit in WaitEvent while another
// writes or cancels.
class FakeBackend final : public CommBackend {
public:
    explicit FakeBackend(std::shared_ptr<FakeLine> line) : m_line(std::move(line)) {}

    CommError Open(const std::string& path) override {
        std::lock_guard lock(m_line->mutex);
        // Logged before the failure check, so a refused open shows in calls but not in opens.
        m_line->calls.push_back("open " + path);
        if (m_line->openError)
            return CommError::FromErrno(m_line->openError, "open", path);
        ++m_line->opens;
        // A cancel left from an earlier use of the line would otherwise end the first WaitEvent at
        // once.
        m_line->cancelled = false;
        m_line->dtr = m_line->rts = false;
        return {};
    }
    CommError SetLine(const LineSettings& s) override {
        {
            // This lock ends before Log, which takes the same non-recursive mutex and would
            // deadlock.
            std::lock_guard lock(m_line->mutex);
            m_line->line = s;
        }
        Log("line " + std::to_string(s.baud));
        return {};
    }
    void SetQueueSizes(std::uint32_t in, std::uint32_t out) override {
        Log("queues " + std::to_string(in) + " " + std::to_string(out));
    }
    CommError PurgeInput() override {
        std::lock_guard lock(m_line->mutex);
        m_line->rx.clear();
        return {};
    }
    CommError SetDTR(bool on) override {
        std::lock_guard lock(m_line->mutex);
        m_line->dtr = on;
        m_line->calls.push_back(on ? "dtr on" : "dtr off");
        return {};
    }
    CommError SetRTS(bool on) override {
        std::lock_guard lock(m_line->mutex);
        m_line->rts = on;
        m_line->calls.push_back(on ? "rts on" : "rts off");
        return {};
    }
    LineEvents WaitEvent() override {
        std::unique_lock lock(m_line->mutex);
        m_line->waiting = true;
        m_line->cv.notify_all();
        // The condition is also checked before sleeping, so an event pushed earlier is not missed.
        // A cancel wins over queued events, which stay in the queue.
        m_line->cv.wait(lock, [&] { return m_line->cancelled || !m_line->events.empty(); });
        m_line->waiting = false;
        if (m_line->cancelled)
            return {true, 0, 0};
        LineEvents e = m_line->events.front();
        m_line->events.pop_front();
        return e;
    }
    void CancelWait() override {
        {
            std::lock_guard lock(m_line->mutex);
            m_line->cancelled = true;
        }
        m_line->cv.notify_all();
    }
    std::size_t ClearErrors() override {
        std::lock_guard lock(m_line->mutex);
        return m_line->rx.size();
    }
    CommError Read(std::string& out, std::size_t max) override {
        std::unique_lock lock(m_line->mutex);
        if (m_line->flood > 0) {
            const auto pause = m_line->floodPause;
            // The sleep runs unlocked so that other threads can write or cancel meanwhile; the
            // amount is worked out after relocking because flood may have changed.
            lock.unlock();
            std::this_thread::sleep_for(pause);
            lock.lock();
            const std::size_t n = std::min({max, m_line->floodPerRead, m_line->flood});
            m_line->flood -= n;
            out.assign(n, '7');
            return {};
        }
        // With "hello" in rx and max 2, out is "he" and "llo" stays; an empty rx gives an empty
        // out and still succeeds.
        out = m_line->rx.substr(0, max);
        m_line->rx.erase(0, out.size());
        return {};
    }
    CommError Write(std::string_view bytes) override {
        std::lock_guard lock(m_line->mutex);
        if (m_line->writeErrno != 0)
            return CommError::FromErrno(m_line->writeErrno, "write", "/dev/fake0");
        m_line->written += bytes;
        m_line->calls.push_back("write " + std::string(bytes));
        return {};
    }
    CommError Drain() override {
        // Logged first, under Log's own lock, so the drain shows in calls even when it fails.
        Log("drain");
        std::lock_guard lock(m_line->mutex);
        if (m_line->drainErrno != 0)
            return CommError::FromErrno(m_line->drainErrno, "tcdrain", "/dev/fake0");
        return {};
    }
    void Close() override {
        std::lock_guard lock(m_line->mutex);
        // m_closed belongs to this backend, so a repeated Close counts once, while another backend
        // on the same line counts its own.
        if (m_closed)
            return;
        m_closed = true;
        ++m_line->closes;
        m_line->calls.push_back("close");
    }

private:
    // Takes the mutex itself, so a caller must not hold it.
    void Log(std::string s) {
        std::lock_guard lock(m_line->mutex);
        m_line->calls.push_back(std::move(s));
    }
    std::shared_ptr<FakeLine> m_line;
    bool m_closed = false;
};

// Each call makes a new backend on the same line, so calls and counters carry on from one open to
// the next.
inline CommBackendFactory FakeFactory(std::shared_ptr<FakeLine> line) {
    return [line] { return std::make_unique<FakeBackend>(line); };
}

} // namespace lx40::test
