/*
 * Gates the rating request on counters kept in the preferences. recordAppLaunch and
 * recordContentWatched add to the counters, shouldPrompt checks them against the rated flag, the
 * prompt count and the last prompt date, and requestReviewIfAppropriate records a prompt before
 * making it. The clock and the requester are injected, so tests can fix the time and catch the
 * request.
 */
#include "ReviewManager.h"

#include "Analytics.h"
#include "shared/platform/Preferences.h"

#include <cstdio>

namespace {

QString keyOf(const char *key)
{
    return QString::fromLatin1(key);
}

void logReviewRequest()
{
    std::fputs(
        "⭐ [review] a rating would be requested now (no store review service on this platform)\n", stdout);
    std::fflush(stdout);
}

} // namespace

ReviewManager &ReviewManager::shared()
{
    static ReviewManager instance(Preferences::shared(), Analytics::shared());
    return instance;
}

ReviewManager::ReviewManager(
    Preferences &defaults, Analytics &analytics, Clock now, ReviewRequester requestReview)
    : m_defaults(defaults)
    , m_analytics(analytics)
    , m_now(now ? std::move(now) : Clock(&QDateTime::currentDateTime))
    , m_requestReview(requestReview ? std::move(requestReview) : ReviewRequester(&logReviewRequest))
{ }

// A key never written reads as 0, so on a fresh install every counter starts at zero.
qint64 ReviewManager::count(const char *key) const
{
    return m_defaults.integer(keyOf(key)).value_or(0);
}

void ReviewManager::increment(const char *key)
{
    m_defaults.setInteger(keyOf(key), count(key) + 1);
}

void ReviewManager::recordAppLaunch()
{
    increment(launchCountKey);
}

void ReviewManager::recordContentWatched()
{
    increment(channelsWatchedKey);
}

bool ReviewManager::shouldPrompt() const
{
    if (m_defaults.boolean(keyOf(hasRatedKey)).value_or(false))
        return false;
    // With maxPrompts at 4, a stored prompt count of 4 gives 4 > 3 and blocks any further prompt.
    if (count(promptCountKey) > maxPrompts - 1)
        return false;
    if (count(launchCountKey) < minLaunches)
        return false;
    if (count(channelsWatchedKey) < minContentWatched)
        return false;
    const auto lastDate = m_defaults.date(keyOf(lastDateKey));
    // When no date is stored, or the stored date is invalid, no prompt has been made yet, so the
    // first call that passes the counters prompts at once.
    if (!lastDate || !lastDate->isValid())
        return true;
    return daysSince(*lastDate) >= rePromptDays;
}

void ReviewManager::requestReviewIfAppropriate()
{
    if (!shouldPrompt())
        return;
    // The count and the date are written before the request, so a second call straight after sees
    // 0 days and returns false.
    increment(promptCountKey);
    m_defaults.setDate(keyOf(lastDateKey), m_now());
    m_analytics.track(AnalyticsEvent::reviewPromptShown());
    m_requestReview();
}

void ReviewManager::markAsRated()
{
    m_defaults.setBoolean(keyOf(hasRatedKey), true);
}

void ReviewManager::reset()
{
    // The rated flag is cleared along with the counters, so counting starts over as on a fresh
    // install.
    for (const char *key : { launchCountKey, channelsWatchedKey, promptCountKey, lastDateKey, hasRatedKey })
        m_defaults.remove(keyOf(key));
}

qint64 ReviewManager::daysSince(const QDateTime &date) const
{
    return daysBetween(date, m_now());
}

qint64 ReviewManager::daysBetween(const QDateTime &date, const QDateTime &now)
{
    const QDateTime from = date.toLocalTime();
    const QDateTime to = now.toLocalTime();
    // This counts calendar dates in local time. For example, 23:00 on day 1 to 01:00 on day 3
    // gives 2 dates, but day 1 plus 2 days is 23:00 on day 3, which is after the target, so the
    // result is 1.
    qint64 days = from.date().daysTo(to.date());
    // Step back while the wall-clock day count overshoots the instant.
    if (days > 0 && from.addDays(days) > to)
        --days;
    else if (days < 0 && from.addDays(days) < to)
        ++days;
    return days;
}
