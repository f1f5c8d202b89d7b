#pragma once

#include "shared/metadata/TMDBSeriesDetail.h"
#include "shared/model/Series.h"

#include <QList>

// Small series records for the series page's tests.
namespace SeriesDetailFixtures {

inline Episode episode(qint64 num, const QString &title = QString(), const QString &id = QString())
{
    Episode e;
    e.id = id.isEmpty() ? QStringLiteral("e%1").arg(num) : id;
    e.num = num;
    e.title = title;
    return e;
}

// A season numbered `number` with `count` episodes numbered 1..count
// (ids "s<number>e<n>"); `withList` false leaves the list absent.
inline Season season(qint64 number, int count, bool withList = true, const QString &id = QString())
{
    Season s;
    s.id = id.isEmpty() ? QStringLiteral("s%1").arg(number) : id;
    s.seasonNumber = number;
    s.episodeCount = count;
    if (withList) {
        QList<Episode> episodes;
        for (int n = 1; n <= count; ++n)
            episodes.append(episode(n, QString(), QStringLiteral("s%1e%2").arg(number).arg(n)));
        s.episodes = episodes;
    }
    return s;
}

inline Series series(qint64 streamId = 1234, const QString &name = QStringLiteral("Kuzey Rüzgarı"))
{
    Series s;
    s.id = QString::number(streamId);
    s.streamId = streamId;
    s.name = name;
    return s;
}

inline TMDBSeriesDetail tmdb(qint64 id, const QString &name)
{
    TMDBSeriesDetail detail;
    detail.id = id;
    detail.name = name;
    return detail;
}

} // namespace SeriesDetailFixtures
