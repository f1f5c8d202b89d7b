/*
 * Keeps pending calls in a map keyed by due time and placement sequence, so map order is run
 * order. advanceTo takes the first entry each turn, which means calls placed by a running action
 * are seen in the same advance.
 */
#include "app/playback/ManualPlaybackClock.h"

ScheduledCall ManualPlaybackClock::schedule(Duration delay, std::function<void()> action)
{
    ScheduledCall call = makeCall();
    // A negative delay counts as zero, so the call runs on the next advance, including runDue().
    const Duration due = m_now + std::max(delay, Duration(0));
    m_queue.emplace(std::make_pair(due, m_sequence++), Entry{call, std::move(action)});
    return call;
}

void ManualPlaybackClock::advance(Duration by)
{
    advanceTo(m_now + std::max(by, Duration(0)));
}

void ManualPlaybackClock::advanceTo(Duration time)
{
    const Duration target = std::max(time, m_now);
    while (!m_queue.empty()) {
        auto first = m_queue.begin();
        if (first->first.first > target)
            break;
        // Time stands at the call's due time while it runs, so it schedules from there: at 0,
        // advanceTo(1000) runs a call due at 300 that schedules 500 ms, and that new call, due at
        // 800, runs in the same advance.
        m_now = std::max(m_now, first->first.first);
        Entry entry = std::move(first->second);
        m_queue.erase(first);
        // Cancelled entries are dropped here without running.
        if (claim(entry.call))
            entry.action();
    }
    m_now = target;
}

int ManualPlaybackClock::pendingCount() const
{
    int count = 0;
    for (const auto &[key, entry] : m_queue)
        count += entry.call.isPending() ? 1 : 0;
    return count;
}
