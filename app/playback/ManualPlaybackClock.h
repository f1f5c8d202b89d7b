#pragma once

#include "app/playback/PlaybackClock.h"

#include <cstdint>
#include <map>
#include <utility>

// A clock whose time moves only when told to. Calls run in the order of
// their due time (ties in the order they were placed) while advance() moves
// through them; a call placed while advancing runs in the same advance when
// it falls due before its end. Not thread-safe: one test thread drives it.
class ManualPlaybackClock final : public PlaybackClock
{
public:
    Duration now() const override { return m_now; }
    ScheduledCall schedule(Duration delay, std::function<void()> action) override;

    // Moves time forward by `by`, running every call that falls due.
    void advance(Duration by);
    // Moves time to `time` (no effect when it lies in the past but due calls
    // still run).
    void advanceTo(Duration time);
    // Runs the calls due now (the "after the current call returns" ones).
    void runDue() { advance(Duration(0)); }
    // Calls placed and neither run nor cancelled.
    int pendingCount() const;

private:
    struct Entry
    {
        ScheduledCall call;
        std::function<void()> action;
    };
    Duration m_now{0};
    std::uint64_t m_sequence = 0;
    std::map<std::pair<Duration, std::uint64_t>, Entry> m_queue;
};
