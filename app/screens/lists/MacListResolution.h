#pragma once

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

// The films, series and channels of one personal list as the active
// playlist's index databases know them.
struct MacListResolution
{
    QHash<qint64, Movie> movies;
    QHash<qint64, Series> series;
    QHash<QString, Channel> channels;

    struct Request
    {
        QList<qint64> movieIds;
        QList<qint64> seriesIds;
        QStringList channelIds;
    };

    // Where the active playlist's index databases are; none without a
    // playlist.
    struct IndexPaths
    {
        std::optional<QString> movies;
        std::optional<QString> series;
        std::optional<QString> channels;
    };

    // Looks the ids up, one query per kind that has ids. A database that is
    // missing or cannot be read resolves its kind to nothing. Blocks: run it
    // off the main thread.
    static MacListResolution lookUp(const Request &request, const IndexPaths &paths);
};
