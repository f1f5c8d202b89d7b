/*
 * Tests the session bus warm-up: which environments call for an early bus connection, and that
 * building the warm-up returns at once while destroying it waits for the connection attempt.
 * Environment variables are read through an injected lookup, so the real process environment is
 * not consulted.
 */
#include "app/shell/startup/SessionBusWarmUp.h"

#include <QHash>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace {

TEST(SessionBusWarmUp, ConnectsEarlyOnlyWhereTheXPlatformWouldAskForTheBusBeforeTheFirstFrame)
{
    const struct
    {
        const char *scenario;
        QHash<QByteArray, QByteArray> environment;
        bool applies;
    } cases[] = {
        { "X display, nothing chosen", { { "DISPLAY", ":0" } }, true },
        { "X platform chosen", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "xcb" } }, true },
        { "X platform with options", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "xcb:nograb" } }, true },
        { "no display at all", {}, false },
        { "off screen on an X display", { { "DISPLAY", ":0" }, { "QT_QPA_PLATFORM", "offscreen" } }, false },
        { "off screen alone", { { "QT_QPA_PLATFORM", "offscreen" } }, false },
        { "Wayland", { { "WAYLAND_DISPLAY", "wayland-0" }, { "QT_QPA_PLATFORM", "wayland" } }, false },
        { "Wayland display only", { { "WAYLAND_DISPLAY", "wayland-0" } }, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scenario);
        EXPECT_EQ(SessionBusWarmUp::applies([&](const char *name) { return c.environment.value(name); }),
            c.applies);
    }
}

// The connection may take long (a bus being started): the warm-up comes back
// at once, and its end waits for the attempt instead of leaving it running.
TEST(SessionBusWarmUp, ComesBackAtOnceAndEndsOnlyAfterTheConnectionAttempt)
{
    using namespace std::chrono_literals;
    // The promise holds the attempt inside its callback until the test releases it, so the test
    // decides when the attempt ends.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic_bool started = false;
    std::atomic_bool finished = false;
    std::unique_ptr<SessionBusWarmUp> warmUp;
    // Made on a thread of the test's own, so that a warm-up that waited for
    // the attempt fails here instead of hanging the test.
    std::future<void> made = std::async(std::launch::async, [&] {
        warmUp = std::make_unique<SessionBusWarmUp>([&] {
            started = true;
            released.wait();
            finished = true;
        });
    });
    // A constructor that blocked on the attempt would leave made unready after ten seconds.
    const bool cameBack = made.wait_for(10s) == std::future_status::ready;
    EXPECT_TRUE(cameBack) << "the warm-up waited for its connection attempt";
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!started && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(started) << "the connection attempt never ran";
    EXPECT_FALSE(finished);
    // Releases the blocked attempt so the async thread can finish before made's destructor waits
    // for it.
    if (!cameBack) {
        release.set_value();
        made.wait();
        return;
    }
    // The reset runs on another thread because destruction is expected to block until release; a
    // 50 ms timeout shows that it is still blocking.
    std::future<void> ending = std::async(std::launch::async, [&warmUp] { warmUp.reset(); });
    EXPECT_EQ(ending.wait_for(50ms), std::future_status::timeout)
        << "the warm-up ended while its attempt was still running";
    release.set_value();
    ending.wait();
    EXPECT_TRUE(finished);
}

} // namespace
