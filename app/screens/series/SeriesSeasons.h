#pragma once

#include "shared/model/Series.h"

#include <QList>

#include <optional>

// The orderings and counts of a series' seasons and episodes.
namespace SeriesSeasons {

// The seasons of the loaded record when it has a season list, else those of
// the opened record, else none; by season number, equal numbers in their
// list order.
QList<Season> sorted(const std::optional<Series> &loaded, const Series &opened);
QList<Season> sorted(QList<Season> seasons);

// A season's episodes by number, equal numbers in their list order; none
// when the season has no episode list.
QList<Episode> episodesInOrder(const Season &season);

// The length of the episode list when there is one (an empty list counts
// 0), else the season's `episodeCount`.
qint64 episodeCount(const Season &season);
qint64 totalEpisodeCount(const QList<Season> &seasons);

} // namespace SeriesSeasons
