#pragma once

#include <chrono>
#include <functional>
#include <memory>

// A call placed on a PlaybackClock. Copies share the call; dropping every
// copy does not cancel it (fire-and-forget calls are fine).
class ScheduledCall
{
public:
    ScheduledCall() = default;

    // Keeps the call from running; no effect once it has run.
    void cancel();
    // True until the call has run or been cancelled.
    bool isPending() const;

private:
    friend class PlaybackClock;
    struct State
    {
        bool cancelled = false;
        bool done = false;
    };
    std::shared_ptr<State> d;
};

// Time and one-shot timers for the playback classes, which live on the main
// thread. The real clock runs calls from the Qt event loop; the manual one
// (tests, benchmarks) runs them when the test moves time forward, so a
// decision table spanning minutes runs in microseconds.
class PlaybackClock
{
public:
    using Duration = std::chrono::milliseconds;

    virtual ~PlaybackClock() = default;

    // Monotonic time since an arbitrary origin.
    virtual Duration now() const = 0;
    // Runs `action` once, on the clock's thread, `delay` from now (a delay of
    // 0 runs it after the current call returns to the event loop).
    virtual ScheduledCall schedule(Duration delay, std::function<void()> action) = 0;

    // The event-loop clock of the main thread; made on first use.
    static PlaybackClock &system();

protected:
    // For implementations: a fresh call handle, and the gate that runs the
    // action unless the handle was cancelled (marking it done).
    static ScheduledCall makeCall();
    static bool claim(const ScheduledCall &call);
};
