/*
 * Tests for WarmUpThread's start rules: a holder accepts only its first start() (even one with no
 * work) and runs that work off the caller's thread. Starts racing from many threads are accepted
 * once. Both join() and the holder's destruction wait for work that is still running.
 */
#include "app/shell/startup/WarmUpThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Only the first start counts, whether it brought work or not; the work runs
// on a thread of its own.
TEST(WarmUpThread, OnlyTheFirstStartCountsAndItsWorkRunsOnAnotherThread)
{
    // Each case runs with a fresh holder, so a start from an earlier case cannot affect the next
    // one.
    const struct
    {
        const char *scenario;
        bool firstHasWork;
    } cases[] = {
        { "first start with work", true },
        { "first start without work", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        std::atomic_int firstRuns = 0;
        std::atomic_int laterRuns = 0;
        std::thread::id workThread;
        WarmUpThread holder;
        EXPECT_FALSE(holder.started());
        std::function<void()> first;
        if (c.firstHasWork)
            first = [&] {
                workThread = std::this_thread::get_id();
                ++firstRuns;
            };
        // An empty std::function still counts as the first start, so started() turns true and
        // later work is refused.
        EXPECT_TRUE(holder.start(first));
        EXPECT_TRUE(holder.started());
        EXPECT_FALSE(holder.start([&] { ++laterRuns; }));
        // join() must come before the counters are read; otherwise the first work may not have run
        // yet.
        holder.join();
        EXPECT_EQ(firstRuns, c.firstHasWork ? 1 : 0);
        EXPECT_EQ(laterRuns, 0);
        if (c.firstHasWork) {
            EXPECT_NE(workThread, std::this_thread::get_id());
        }
    }
}

// Threads that start one holder at the same time run one work between them.
TEST(WarmUpThread, StartsFromSeveralThreadsAtOnceRunOneWork)
{
    WarmUpThread holder;
    std::atomic_int runs = 0;
    std::atomic_int accepted = 0;
    std::promise<void> go;
    // A shared future lets all eight starters wait on one promise, so their start() calls happen
    // as close together as possible.
    std::shared_future<void> ready = go.get_future().share();
    std::vector<std::thread> starters;
    for (int i = 0; i < 8; ++i)
        starters.emplace_back([&] {
            ready.wait();
            if (holder.start([&] { ++runs; }))
                ++accepted;
        });
    go.set_value();
    for (std::thread &starter : starters)
        starter.join();
    // The starters have finished, but the accepted work may still be running until the holder's
    // own join().
    holder.join();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(runs, 1);
}

// join() and the holder's end wait for work still running; neither leaves it
// running behind them.
TEST(WarmUpThread, JoinAndTheEndWaitForWorkStillRunning)
{
    for (const bool byEnd : { false, true }) {
        SCOPED_TRACE(byEnd ? "the holder ends" : "join()");
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::atomic_bool started = false;
        std::atomic_bool finished = false;
        // A unique_ptr lets reset() destroy the holder on the async thread, so the destructor's
        // wait can be watched like join().
        auto holder = std::make_unique<WarmUpThread>();
        holder->start([&] {
            started = true;
            released.wait();
            finished = true;
        });
        // The wait happens on another thread, so this thread can check that it is still blocked
        // while the work holds.
        std::future<void> waiting = std::async(std::launch::async, [&] {
            if (byEnd)
                holder.reset();
            else
                holder->join();
        });
        // The ten-second deadline stops the spin from hanging if the work thread never starts.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!started && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_TRUE(started) << "the work never ran";
        // If the wait is still unfinished after 50 ms while the work waits on the promise, the
        // wait really depends on the work.
        EXPECT_EQ(waiting.wait_for(50ms), std::future_status::timeout) << "it came back while the work ran";
        release.set_value();
        waiting.wait();
        EXPECT_TRUE(finished);
    }
}

} // namespace
