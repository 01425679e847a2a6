/*
 * Checks a queue through which worker threads pass jobs to one owning thread, here the thread that
 * runs the test body. Post blocks its worker until the owner has run the job inside Drain, and
 * WaitFor lets the owner sleep until a job or a wake arrives. A worker can therefore be joined
 * only once its last job has been drained; joining earlier would wait on a Post that nobody
 * serves.
 */
#include "seriallink/HandOver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace lx40 {
namespace {

using namespace std::chrono_literals;

TEST(HandOver, PostReturnsOnlyAfterTheOwnerRanTheJob) {
    HandOver h;
    std::atomic<bool> ran{false}, returned{false};
    std::thread worker([&] {
        h.Post([&] { ran = true; });
        returned = true;
    });
    ASSERT_TRUE(h.WaitFor(5s));
    EXPECT_FALSE(returned.load()); // blocked until the owner drains
    EXPECT_EQ(h.Drain(), 1u);
    worker.join();
    EXPECT_TRUE(ran.load());
    EXPECT_TRUE(returned.load());
}

// An owner that takes one job a turn (a terminal program's loop, which looks at its signals
// between turns) leaves the others queued, their workers waiting.
TEST(HandOver, DrainRunsAtMostTheJobsAskedFor) {
    HandOver h;
    std::atomic<int> ran{0};
    std::thread first([&] { h.Post([&] { ++ran; }); });
    std::thread second([&] { h.Post([&] { ++ran; }); });
    // WaitFor could return with just one job queued, so the count is polled, for up to 500 x 10 ms
    // = 5 s.
    for (int i = 0; i < 500 && h.Pending() < 2; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(h.Pending(), 2u);
    // Either thread may have queued first, so only counts are compared: 2 pending, 1 run, 1 left.
    EXPECT_EQ(h.Drain(1), 1u);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(h.Pending(), 1u);
    EXPECT_EQ(h.Drain(), 1u);
    first.join();
    second.join();
    EXPECT_EQ(ran.load(), 2);
}

TEST(HandOver, JobsRunOnTheOwningThreadInOrder) {
    HandOver h;
    const auto owner = std::this_thread::get_id();
    std::vector<int> order; // touched by the owning thread only
    std::atomic<int> done{0};
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            h.Post([&, i] {
                EXPECT_EQ(std::this_thread::get_id(), owner);
                order.push_back(i);
            });
        done = 1;
    });
    // done is set after the 100th Post has returned, so no job is left when the loop ends. The
    // short timeout matters because setting done does not wake the owner.
    while (!done.load()) {
        h.WaitFor(100ms);
        h.Drain();
    }
    worker.join();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(HandOver, WakerIsCalledForEveryPostAndCanBeRemoved) {
    HandOver h;
    std::atomic<int> wakes{0};
    h.SetWaker([&] { ++wakes; });
    std::thread worker([&] {
        h.Post([] {});
        h.Post([] {});
    });
    while (wakes.load() < 2) {
        h.WaitFor(100ms);
        h.Drain();
    }
    worker.join();
    h.SetWaker({});
    std::thread again([&] { h.Post([] {}); });
    // Drain gives 0 until the job is queued; the count of wakes must then still be 2.
    while (h.Drain() == 0)
        h.WaitFor(100ms);
    again.join();
    EXPECT_EQ(wakes.load(), 2);
}

TEST(HandOver, AThrowingJobReleasesItsWorkerAndReachesTheOwner) {
    HandOver h;
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        h.Post([] { throw std::runtime_error("handler failed"); });
        returned = true;
    });
    ASSERT_TRUE(h.WaitFor(5s));
    // The exception leaves through Drain on the owner's thread. Thrown out of Post instead, it
    // would escape the worker's function and terminate the program.
    EXPECT_THROW(h.Drain(), std::runtime_error);
    worker.join();
    EXPECT_TRUE(returned.load());
}

TEST(HandOver, WakeEndsAWaitWithoutAJob) {
    HandOver h;
    std::thread waker([&] { h.Wake(); });
    // Joining first puts the wake before the wait, so it has to be remembered.
    waker.join();
    EXPECT_FALSE(h.WaitFor(5s)); // returns at once: woken, nothing pending
    EXPECT_EQ(h.Pending(), 0u);
}

TEST(HandOver, ManyWorkersAndOneOwner) {
    HandOver h;
    int total = 0; // owning thread only
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                h.Post([&] { ++total; });
            ++finished;
        });
    // Each worker counts itself after its last Post returns, so at 4 all 4 x 250 = 1000 increments
    // have run.
    while (finished.load() < 4) {
        h.WaitFor(50ms);
        h.Drain();
    }
    for (auto& t : workers)
        t.join();
    EXPECT_EQ(total, 1000);
}

} // namespace
} // namespace lx40
