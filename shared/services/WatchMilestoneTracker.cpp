/*
 * Each position update runs three one-shot checks, and a flag set before each event is tracked
 * keeps it from firing twice. Elapsed time counts from the first usable position, so playback
 * resumed at 1200 s reports watch_60s at 1260 s.
 */
#include "WatchMilestoneTracker.h"

#include "Analytics.h"

#include <algorithm>
#include <cmath>

WatchMilestoneTracker::WatchMilestoneTracker(AnalyticsContentType content)
    : WatchMilestoneTracker(content, Analytics::shared())
{ }

WatchMilestoneTracker::WatchMilestoneTracker(AnalyticsContentType content, Analytics &analytics)
    : m_content(content)
    , m_analytics(analytics)
{ }

void WatchMilestoneTracker::update(double position, double duration)
{
    if (!std::isfinite(position) || position < 0)
        return;
    if (!m_baseline)
        m_baseline = position;
    // Seeking back before the baseline gives 0 elapsed, not a negative value. The baseline is
    // never moved.
    const double elapsed = std::max(0.0, position - *m_baseline);

    if (!m_fired60 && elapsed >= 60) {
        m_fired60 = true;
        m_analytics.track(AnalyticsEvent::watch60s(m_content));
    }
    if (!m_fired5min && elapsed >= 300) {
        m_fired5min = true;
        m_analytics.track(AnalyticsEvent::watch5min(m_content));
    }
    // A duration that is not a number fails the comparison and never completes.
    if (!m_firedComplete && duration > 0 && position / duration >= 0.9) {
        m_firedComplete = true;
        // 5400 of 6000 gives 90. A position past the end, such as 6100 of 6000, gives 101.67,
        // which is clamped to 100.
        const double ratio = position / duration * 100;
        const qint64 percent
            = std::isfinite(ratio) ? static_cast<qint64>(std::clamp(std::trunc(ratio), 0.0, 100.0)) : 100;
        m_analytics.track(AnalyticsEvent::watchComplete(m_content, percent));
    }
}
