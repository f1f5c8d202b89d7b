#pragma once

#include "shared/model/Season.h"

#include <QList>

#include <functional>
#include <optional>

// The episode that the series page's play button plays: the furthest
// episode with a saved position (counted across the seasons in order), or
// the one after it when it is finished (95 % or more), else the first
// episode of the first season.
struct SeriesResumeTarget
{
    Episode episode;
    Season season;

    // The saved position and duration of an episode by (season number,
    // episode number); none when nothing is saved.
    using Lookup = std::function<std::optional<double>(qint64 seasonNumber, qint64 episodeNumber)>;

    // `seasons` in their sorted order.
    static std::optional<SeriesResumeTarget> find(
        const QList<Season> &seasons, const Lookup &position, const Lookup &duration);
};
