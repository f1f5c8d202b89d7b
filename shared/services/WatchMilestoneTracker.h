#pragma once

#include "AnalyticsEvent.h"

#include <optional>

class Analytics;

// Turns the playback position of one playback into the watch milestones:
// "watch_60s" and "watch_5min" after 60 s and 300 s counted from the first
// usable position, "watch_complete" once the position reaches 90 % of a
// known duration. Each fires at most once per tracker, also when the
// facade drops it. Not thread-safe: one playback feeds it from one thread.
class WatchMilestoneTracker
{
public:
    explicit WatchMilestoneTracker(AnalyticsContentType content);
    WatchMilestoneTracker(AnalyticsContentType content, Analytics &analytics);

    // Positions and durations in seconds. A position that is not finite or
    // below zero is ignored.
    void update(double position, double duration);

    AnalyticsContentType content() const { return m_content; }
    std::optional<double> baseline() const { return m_baseline; }
    bool fired60() const { return m_fired60; }
    bool fired5min() const { return m_fired5min; }
    bool firedComplete() const { return m_firedComplete; }

private:
    AnalyticsContentType m_content;
    Analytics &m_analytics;
    std::optional<double> m_baseline;
    bool m_fired60 = false;
    bool m_fired5min = false;
    bool m_firedComplete = false;
};
