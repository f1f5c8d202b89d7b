/*
 * Sorts seasons and episodes by number with stable_sort, so ties keep their input order. Counts
 * episodes from the episode list, or from a season's stored count when it has no list.
 */
#include "SeriesSeasons.h"

#include <algorithm>

namespace SeriesSeasons {

// Takes the list by value and returns the sorted copy, leaving the caller's list as it was.
QList<Season> sorted(QList<Season> seasons)
{
    std::stable_sort(seasons.begin(), seasons.end(),
        [](const Season &a, const Season &b) { return a.seasonNumber < b.seasonNumber; });
    return seasons;
}

QList<Season> sorted(const std::optional<Series> &loaded, const Series &opened)
{
    // A loaded record without a season list falls through to the opened record.
    if (loaded && loaded->seasons)
        return sorted(*loaded->seasons);
    if (opened.seasons)
        return sorted(*opened.seasons);
    return {};
}

QList<Episode> episodesInOrder(const Season &season)
{
    if (!season.episodes)
        return {};
    QList<Episode> episodes = *season.episodes;
    std::stable_sort(
        episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) { return a.num < b.num; });
    return episodes;
}

qint64 episodeCount(const Season &season)
{
    // An empty list counts 0 even when `episodeCount` says more.
    return season.episodes ? season.episodes->size() : season.episodeCount;
}

qint64 totalEpisodeCount(const QList<Season> &seasons)
{
    qint64 total = 0;
    for (const Season &season : seasons)
        total += episodeCount(season);
    return total;
}

} // namespace SeriesSeasons
