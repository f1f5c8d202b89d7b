#pragma once

#include <QDateTime>

#include <functional>

class Analytics;
class Preferences;

// Decides when to ask for a rating: after 4 counted launches and 2 watched
// contents, then again at most every 14 days, at most 4 times in all, never
// once the user is known to have rated. The counters live in the
// preferences under "zumli_review_*". There is no store review service on
// this platform: a request writes one console line.
class ReviewManager
{
public:
    using Clock = std::function<QDateTime()>;
    using ReviewRequester = std::function<void()>;

    static ReviewManager &shared();

    // `now` defaults to the system clock, `requestReview` to the console line.
    ReviewManager(
        Preferences &defaults, Analytics &analytics, Clock now = {}, ReviewRequester requestReview = {});

    void recordAppLaunch();
    void recordContentWatched();
    bool shouldPrompt() const;
    void requestReviewIfAppropriate();
    void markAsRated();
    void reset();
    // Whole days from `date` to now in the local calendar, truncated toward
    // zero; negative for a date in the future.
    qint64 daysSince(const QDateTime &date) const;
    // The same from `date` to `now`.
    static qint64 daysBetween(const QDateTime &date, const QDateTime &now);

    static constexpr int minLaunches = 4;
    static constexpr int minContentWatched = 2;
    static constexpr int rePromptDays = 14;
    static constexpr int maxPrompts = 4;

    static constexpr const char *launchCountKey = "zumli_review_launch_count";
    static constexpr const char *channelsWatchedKey = "zumli_review_channels_watched";
    static constexpr const char *promptCountKey = "zumli_review_prompt_count";
    static constexpr const char *lastDateKey = "zumli_review_last_date";
    static constexpr const char *hasRatedKey = "zumli_review_has_rated";

private:
    qint64 count(const char *key) const;
    void increment(const char *key);

    Preferences &m_defaults;
    Analytics &m_analytics;
    Clock m_now;
    ReviewRequester m_requestReview;
};
