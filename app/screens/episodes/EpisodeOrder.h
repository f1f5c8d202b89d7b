#pragma once

#include "shared/model/Episode.h"
#include "shared/model/Season.h"
#include "shared/model/Series.h"

#include <QList>

#include <optional>

// The order of a series' seasons and episodes as the episode player shows
// them, and the episode that follows the playing one. Seasons go by season
// number and episodes by episode number; equal numbers keep the provider's
// order.
class EpisodeOrder
{
public:
    // The episode after the playing one, with the season that holds it.
    struct Next
    {
        Episode episode;
        Season season;
    };

    static QList<Season> seasonsInOrder(QList<Season> seasons);
    static QList<Episode> episodesInOrder(QList<Episode> episodes);

    // The seasons of the loaded series information when it carries a list,
    // else those of the series record (the provider's order).
    static QList<Season> availableSeasons(const Series &series, const std::optional<Series> &fullInfo);
    // The episodes of the selected season, in order; none without one.
    static QList<Episode> episodesOf(const std::optional<Season> &selected);

    // The episode after `playing` in the selected season's list; when it is
    // not there or is the last, the first episode of the first later season
    // (in list order) after `playingSeason`, if that season has episodes.
    static std::optional<Next> nextEpisode(const Episode &playing, const Season &playingSeason,
        const std::optional<Season> &selected, const QList<Season> &available);
};
