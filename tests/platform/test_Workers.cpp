/*
 * Exercises a pool of worker threads: jobs that hand back a result, jobs dropped before they
 * finish, low-priority jobs and detached work. Where order matters the pool has a single thread,
 * held by a task that spins on a flag, so that the others queue up behind it. Results and shared
 * variables are read after the pool is idle or closed.
 */
#include "platform/engine/Workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

TEST(Workers, AJobHandsItsResultOverOnceDone) {
    Workers workers(2);
    Workers::Job<std::string> job = workers.Run<std::string>([](const Workers::StopFlag&) { return std::string("song"); });
    ASSERT_TRUE(workers.WaitIdle(-1.0));
    ASSERT_TRUE(job.done());
    EXPECT_EQ(job.Take(), "song");
    EXPECT_FALSE(job.valid()) << "a result is taken once";
    // Taking the result empties the handle, so a second Take gives nothing rather than the old
    // value.
    EXPECT_EQ(job.Take(), std::nullopt);

    auto failing = workers.Run<int>([](const Workers::StopFlag&) -> int { throw std::runtime_error("bad file"); });
    workers.WaitIdle(-1.0);
    ASSERT_TRUE(failing.done());
    EXPECT_EQ(failing.Take(), std::nullopt) << "a job that throws has no result, and the thread lives on";
    auto after = workers.Run<int>([](const Workers::StopFlag&) { return 5; });
    workers.WaitIdle(-1.0);
    EXPECT_EQ(after.Take(), 5);
}

TEST(Workers, ADroppedJobIsAskedToStopAndOneNotBegunNeverRuns) {
    Workers workers(1);
    std::atomic<bool> started{false}, stopped{false}, secondRan{false};
    {
        auto first = workers.Run<int>([&](const Workers::StopFlag& stop) {
            started = true;
            while (!stop.load()) std::this_thread::yield();
            stopped = true;
            return 1;
        });
        auto second = workers.Run<int>([&](const Workers::StopFlag&) {
            secondRan = true;
            return 2;
        });
        while (!started.load()) std::this_thread::yield();
        // The first job has started and holds the only thread, so the second is certainly still
        // queued when both handles are dropped. Busy counts the running and the waiting job alike.
        EXPECT_FALSE(workers.WaitIdle(0.0));
        EXPECT_EQ(workers.Busy(), 2);
    }  // both dropped
    // The jobs write to local variables by reference, so the pool must be idle before these are
    // read and before they go out of scope.
    EXPECT_TRUE(workers.WaitIdle(-1.0));
    EXPECT_TRUE(stopped.load());
    EXPECT_FALSE(secondRan.load());
}

// A low job waits while any other job waits (pictures decoding never hold up a song), and a
// count that leaves low jobs out does not see them.
TEST(Workers, LowJobsStartOnlyWhenNoOtherJobWaits) {
    Workers workers(1);
    std::atomic<bool> release{false};
    std::string order;
    std::mutex orderLock;
    // Returns 0 only so that a job can use the call as its result.
    auto note = [&](char c) {
        std::lock_guard lock(orderLock);
        order += c;
        return 0;
    };
    auto blocker = workers.Run<int>([&](const Workers::StopFlag&) {
        while (!release.load()) std::this_thread::yield();
        return note('0');
    });
    auto low1 = workers.Run<int>([&](const Workers::StopFlag&) { return note('a'); }, Workers::Priority::Low);
    auto low2 = workers.Run<int>([&](const Workers::StopFlag&) { return note('b'); }, Workers::Priority::Low);
    auto normal = workers.Run<int>([&](const Workers::StopFlag&) { return note('N'); });
    // The blocker and three waiting jobs; leaving out the two low ones gives 2.
    EXPECT_EQ(workers.Busy(), 4);
    EXPECT_EQ(workers.Busy(false), 2) << "the low ones left out";
    release = true;
    ASSERT_TRUE(workers.WaitIdle(-1.0));
    // The normal job was queued last yet overtakes both low ones, which keep their own order.
    EXPECT_EQ(order, "0Nab");
}

TEST(Workers, DetachedWorkIsDoneInOrderEvenWhenTheWorkersClose) {
    // Declared outside the block because the workers still append to it while they close.
    std::string done;
    std::atomic<bool> release{false};
    {
        Workers workers(1);
        workers.Detach([&] {
            while (!release.load()) std::this_thread::yield();
            done += "a";
        });
        workers.Detach([&] { done += "b"; });
        auto dropped = workers.Run<int>([&](const Workers::StopFlag&) {
            done += "x";
            return 0;
        });
        release = true;
    }  // closing: the detached work still runs, the job nobody waits for does not need to
    // Only the first two letters are compared, since the dropped job may or may not have added its
    // "x" after them.
    EXPECT_EQ(done.substr(0, 2), "ab");
}

} // namespace
