/*
 * These tests cover when ReviewManager asks the platform for an app review. The fixture wires the
 * manager to in-memory preferences, an Analytics whose added backend records event names, a clock
 * that reads the fixture's now, and a callback counting platform requests. set() writes the three
 * counters straight into the store. Per the decision table, a prompt needs at least 4 launches, at
 * least 2 watched items, fewer than 4 prompts and no rating. The last prompt date must also be
 * absent or at least 14 whole days back.
 */
#include "shared/services/ReviewManager.h"
#include "QtPrinting.h"
#include "shared/platform/MemoryPreferences.h"
#include "shared/services/Analytics.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

class EventNames : public AnalyticsTracking
{
public:
    QStringList names;
    // Only event names are kept; parameters and user settings are dropped.
    void track(const QString &name, const AnalyticsParameters &) override { names.append(name); }
    void setUserProperty(const std::optional<QString> &, const QString &) override { }
    void setUserID(const std::optional<QString> &) override { }
};

struct Fixture
{
    MemoryPreferences preferences;
    Analytics analytics { QStringLiteral("v") };
    std::shared_ptr<EventNames> events = std::make_shared<EventNames>();
    QDateTime now = QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
    int requests = 0;
    // Declared after everything it captures or references: members are built in order, and the
    // lambdas read now and requests live through this.
    ReviewManager manager { preferences, analytics, [this] { return now; }, [this] { ++requests; } };

    Fixture() { analytics.addBackend(events); }

    void set(qint64 launches, qint64 watched, qint64 prompts)
    {
        preferences.setInteger(QStringLiteral("zumli_review_launch_count"), launches);
        preferences.setInteger(QStringLiteral("zumli_review_channels_watched"), watched);
        preferences.setInteger(QStringLiteral("zumli_review_prompt_count"), prompts);
    }
};

} // namespace

TEST(ReviewManager, DecisionTable)
{
    struct Case
    {
        const char *label;
        qint64 launches, watched, prompts;
        std::optional<qint64> lastDateSecondsAgo;
        bool hasRated;
        bool expected;
    };
    const qint64 day = 24 * 3600;
    const Case cases[] = {
        { "all met, no date", 4, 2, 0, std::nullopt, false, true },
        { "too few launches", 3, 2, 0, std::nullopt, false, false },
        { "too few watched", 4, 1, 0, std::nullopt, false, false },
        { "fourth request after 14 days", 9, 9, 3, 14 * day, false, true },
        { "four requests made", 9, 9, 4, 100 * day, false, false },
        { "13 days 23 hours", 9, 9, 1, 14 * day - 3600, false, false },
        { "exactly 14 days", 9, 9, 1, 14 * day, false, true },
        { "date in the future", 9, 9, 1, -3600, false, false },
        { "rated", 9, 9, 0, std::nullopt, true, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        Fixture f;
        f.set(c.launches, c.watched, c.prompts);
        if (c.lastDateSecondsAgo)
            f.preferences.setDate(
                QStringLiteral("zumli_review_last_date"), f.now.addSecs(-*c.lastDateSecondsAgo));
        if (c.hasRated)
            f.preferences.setBoolean(QStringLiteral("zumli_review_has_rated"), true);
        EXPECT_EQ(f.manager.shouldPrompt(), c.expected);
    }
}

TEST(ReviewManager, FreshStoreNeverPromptsAndCountersGrowByOne)
{
    Fixture f;
    EXPECT_FALSE(f.manager.shouldPrompt());
    for (int i = 0; i < 4; ++i)
        f.manager.recordAppLaunch();
    f.manager.recordContentWatched();
    EXPECT_EQ(f.preferences.integer(QStringLiteral("zumli_review_launch_count")), 4);
    EXPECT_EQ(f.preferences.integer(QStringLiteral("zumli_review_channels_watched")), 1);
    EXPECT_FALSE(f.manager.shouldPrompt());
    f.manager.recordContentWatched();
    EXPECT_TRUE(f.manager.shouldPrompt());
}

TEST(ReviewManager, RequestCountsDatesReportsAndAsksOnce)
{
    Fixture f;
    f.set(4, 2, 0);
    // One request from 4 launches and 2 watched: prompt count 1, date stamped with now, one
    // "review_prompt_shown" event, one platform call.
    f.manager.requestReviewIfAppropriate();
    EXPECT_EQ(f.preferences.integer(QStringLiteral("zumli_review_prompt_count")), 1);
    EXPECT_EQ(f.preferences.date(QStringLiteral("zumli_review_last_date")), f.now);
    EXPECT_EQ(f.events->names, QStringList { QStringLiteral("review_prompt_shown") });
    EXPECT_EQ(f.requests, 1);

    // Zero days since the stamped date, so the 14-day rule blocks it.
    f.manager.requestReviewIfAppropriate(); // 0 days later
    EXPECT_EQ(f.requests, 1);
    EXPECT_EQ(f.preferences.integer(QStringLiteral("zumli_review_prompt_count")), 1);

    // Exactly 14 days later the second prompt is allowed.
    f.now = f.now.addDays(14);
    f.manager.requestReviewIfAppropriate();
    EXPECT_EQ(f.requests, 2);

    // The platform is asked and the counters move also while analytics is off.
    f.analytics.setEnabled(false);
    f.now = f.now.addDays(14);
    f.manager.requestReviewIfAppropriate();
    EXPECT_EQ(f.requests, 3);
    // The event count stays at 2 because the disabled analytics drops the third event, while the
    // platform request still counts.
    EXPECT_EQ(f.events->names.size(), 2);
}

TEST(ReviewManager, WrongKindOfLastDateCountsAsNone)
{
    Fixture f;
    f.set(4, 2, 1);
    // A string where a date is expected reads as no date, so one earlier prompt does not block
    // this one.
    f.preferences.setString(QStringLiteral("zumli_review_last_date"), QStringLiteral("yesterday"));
    EXPECT_TRUE(f.manager.shouldPrompt());
}

TEST(ReviewManager, MarkAsRatedAndReset)
{
    Fixture f;
    f.set(4, 2, 0);
    f.manager.markAsRated();
    EXPECT_EQ(f.preferences.boolean(QStringLiteral("zumli_review_has_rated")), true);
    EXPECT_FALSE(f.manager.shouldPrompt());
    f.preferences.setDate(QStringLiteral("zumli_review_last_date"), f.now);
    // reset removes all five keys rather than zeroing them.
    f.manager.reset();
    for (const char *key : { "zumli_review_launch_count", "zumli_review_channels_watched",
             "zumli_review_prompt_count", "zumli_review_last_date", "zumli_review_has_rated" })
        EXPECT_FALSE(f.preferences.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(f.manager.shouldPrompt());
}

TEST(ReviewManager, DaysSinceTruncatesTowardZero)
{
    const QDateTime now(QDate(2025, 6, 1), QTime(8, 30), QTimeZone::utc());
    // daysBetween(from, to) counts whole days, truncated toward zero. An hour either way gives 0,
    // and two days and a minute ahead gives -2, not -3.
    EXPECT_EQ(ReviewManager::daysBetween(now, now), 0);
    EXPECT_EQ(ReviewManager::daysBetween(now.addSecs(-(13 * 86400 + 23 * 3600)), now), 13);
    EXPECT_EQ(ReviewManager::daysBetween(now.addDays(-14), now), 14);
    EXPECT_EQ(ReviewManager::daysBetween(now.addSecs(-3600), now), 0);
    EXPECT_EQ(ReviewManager::daysBetween(now.addSecs(3600), now), 0);
    EXPECT_EQ(ReviewManager::daysBetween(now.addDays(2).addSecs(60), now), -2);
    EXPECT_EQ(ReviewManager::daysBetween(now.addDays(-400), now), 400);
}
