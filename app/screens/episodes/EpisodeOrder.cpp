/*
 * Orders seasons and episodes with stable sorts on copies, and finds the following episode. The
 * search looks first in the selected season's list, then in a later season.
 */
#include "EpisodeOrder.h"

#include <algorithm>

QList<Season> EpisodeOrder::seasonsInOrder(QList<Season> seasons)
{
    // A stable sort keeps the provider's order among equal season numbers.
    std::stable_sort(seasons.begin(), seasons.end(),
        [](const Season &a, const Season &b) { return a.seasonNumber < b.seasonNumber; });
    return seasons;
}

QList<Episode> EpisodeOrder::episodesInOrder(QList<Episode> episodes)
{
    std::stable_sort(
        episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) { return a.num < b.num; });
    return episodes;
}

QList<Season> EpisodeOrder::availableSeasons(const Series &series, const std::optional<Series> &fullInfo)
{
    if (fullInfo && fullInfo->seasons)
        return *fullInfo->seasons;
    return series.seasons.value_or(QList<Season>());
}

QList<Episode> EpisodeOrder::episodesOf(const std::optional<Season> &selected)
{
    if (!selected || !selected->episodes)
        return {};
    return episodesInOrder(*selected->episodes);
}

std::optional<EpisodeOrder::Next> EpisodeOrder::nextEpisode(const Episode &playing,
    const Season &playingSeason, const std::optional<Season> &selected, const QList<Season> &available)
{
    const QList<Episode> listed = episodesOf(selected);
    const auto here = std::find_if(
        listed.begin(), listed.end(), [&](const Episode &episode) { return episode.id == playing.id; });
    // The playing episode is matched by id. When it is absent from the list, as when another
    // season is selected, the search moves on to later seasons.
    if (here != listed.end() && std::next(here) != listed.end())
        return Next { *std::next(here), *selected };

    const auto later = std::find_if(available.begin(), available.end(),
        [&](const Season &season) { return season.seasonNumber > playingSeason.seasonNumber; });
    // A later season without episodes ends the search; no further season is tried.
    if (later == available.end() || !later->episodes || later->episodes->isEmpty())
        return std::nullopt;
    return Next { episodesInOrder(*later->episodes).first(), *later };
}
