/*
 * Drives WatchMilestoneTracker through timelines of position and duration updates and checks which
 * analytics events each update sends. A recording back end attached to a real Analytics facade
 * captures the events. The tracker keeps a baseline from its first usable position. It sends the
 * 60-second and 5-minute events from time elapsed since that baseline, and the completion event
 * from the absolute position against the duration. Across these timelines each milestone is sent
 * at most once per tracker.
 */
#include "shared/services/WatchMilestoneTracker.h"
#include "QtPrinting.h"
#include "shared/services/Analytics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Collects the events (name plus percent where present) that reach the
// facade's back end, one list per update call.
class Names : public AnalyticsTracking
{
public:
    QStringList received;
    // An entry reads "name:content_type", with ":percent" added only when that parameter is
    // present, as in "watch_complete:movie:97".
    void track(const QString &name, const AnalyticsParameters &parameters) override
    {
        QString entry
            = name + QLatin1Char(':') + analyticsValueText(parameters.value(QStringLiteral("content_type")));
        if (parameters.contains(QStringLiteral("percent")))
            entry += QLatin1Char(':') + analyticsValueText(parameters.value(QStringLiteral("percent")));
        received.append(entry);
    }
    void setUserProperty(const std::optional<QString> &, const QString &) override { }
    void setUserID(const std::optional<QString> &) override { }
};

struct Step
{
    double position;
    double duration;
    QStringList expected; // events sent by this call
};

// A fresh facade and tracker per timeline keep state from leaking between runs. Clearing the list
// before every update makes each step's expectation cover that call alone.
void runTimeline(AnalyticsContentType content, const QList<Step> &steps)
{
    Analytics analytics(QStringLiteral("v"));
    auto names = std::make_shared<Names>();
    analytics.addBackend(names);
    WatchMilestoneTracker tracker(content, analytics);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        names->received.clear();
        tracker.update(steps[i].position, steps[i].duration);
        EXPECT_EQ(names->received, steps[i].expected) << "step " << i << " position " << steps[i].position;
    }
}

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

// In the last timeline the baseline is 2400, and the seek to 30 counts as nothing. At 2459, 59 s
// have passed and nothing is sent; 2460 reaches exactly 60, so the threshold includes 60.
TEST(WatchMilestoneTracker, TimelinesWithoutDuration)
{
    // The baseline is 10, so 75 is 65 s elapsed and sends the 60-second event, and 320 is 310 s
    // and sends the 5-minute one. At 900 nothing is sent because both have already fired.
    runTimeline(AnalyticsContentType::channel,
        {
            { 10, 0, {} },
            { 75, 0, { QStringLiteral("watch_60s:channel") } },
            { 320, 0, { QStringLiteral("watch_5min:channel") } },
            { 900, 0, {} },
        });
    // Elapsed time counts from the first position only.
    runTimeline(AnalyticsContentType::movie,
        { { 100, 0, {} }, { 150, 0, {} }, { 160, 0, { QStringLiteral("watch_60s:movie") } } });
    // Both thresholds in one call, in order.
    runTimeline(AnalyticsContentType::series,
        { { 0, 0, {} },
            { 300, 0, { QStringLiteral("watch_60s:series"), QStringLiteral("watch_5min:series") } } });
    // A seek back before the baseline counts as no time at all.
    runTimeline(AnalyticsContentType::movie,
        { { 2400, 0, {} }, { 30, 0, {} }, { 2459, 0, {} },
            { 2460, 0, { QStringLiteral("watch_60s:movie") } } });
}

TEST(WatchMilestoneTracker, CompletionUsesTheAbsolutePosition)
{
    // Resumed near the end: completes on the very first call, once.
    runTimeline(AnalyticsContentType::movie,
        {
            { 3500, 3600, { QStringLiteral("watch_complete:movie:97") } },
            { 3540, 3600, {} },
            { 3560, 3600, { QStringLiteral("watch_60s:movie") } },
        });
    // 899 of 1000 stays below completion and passes both elapsed thresholds in one call. 900
    // reaches 90 % and completes, so 90 % itself counts.
    runTimeline(AnalyticsContentType::series,
        {
            { 0, 1000, {} },
            { 899, 1000, { QStringLiteral("watch_60s:series"), QStringLiteral("watch_5min:series") } },
            { 900, 1000, { QStringLiteral("watch_complete:series:90") } },
        });
    // A position past the duration is reported as 100 %.
    runTimeline(
        AnalyticsContentType::movie, { { 130, 100, { QStringLiteral("watch_complete:movie:100") } } });
    // Unknown, negative or non-number durations never complete.
    runTimeline(AnalyticsContentType::movie,
        { { 95, 0, {} }, { 99, -100, {} }, { 99, notANumber, {} }, { 99, inf, {} } });
}

// Non-finite or negative positions are ignored. They neither set a baseline nor, once one exists
// at 0, move it or count as watched time.
TEST(WatchMilestoneTracker, UnusablePositionsChangeNothing)
{
    Analytics analytics(QStringLiteral("v"));
    auto names = std::make_shared<Names>();
    analytics.addBackend(names);
    WatchMilestoneTracker tracker(AnalyticsContentType::channel, analytics);
    for (double bad : { notANumber, inf, -inf, -1.0 })
        tracker.update(bad, 100);
    EXPECT_FALSE(tracker.baseline().has_value());
    tracker.update(0, 0);
    EXPECT_EQ(tracker.baseline(), 0.0);
    tracker.update(notANumber, 0);
    tracker.update(-5, 0);
    EXPECT_EQ(tracker.baseline(), 0.0);
    EXPECT_FALSE(tracker.fired60());
    EXPECT_TRUE(names->received.isEmpty());
}

// The tracker marks the 60-second milestone as fired even while analytics is off, so turning it
// back on at 120 resends nothing. The 5-minute event, not reached while off, still goes out at
// 300.
TEST(WatchMilestoneTracker, MilestonesPassedWhileSwitchedOffAreNotSentLater)
{
    Analytics analytics(QStringLiteral("v"));
    auto names = std::make_shared<Names>();
    analytics.addBackend(names);
    analytics.setEnabled(false);
    WatchMilestoneTracker tracker(AnalyticsContentType::movie, analytics);
    tracker.update(0, 0);
    tracker.update(61, 0);
    EXPECT_TRUE(tracker.fired60());
    analytics.setEnabled(true);
    tracker.update(120, 0);
    EXPECT_TRUE(names->received.isEmpty());
    tracker.update(300, 0);
    EXPECT_EQ(names->received, QStringList { QStringLiteral("watch_5min:movie") });
}
