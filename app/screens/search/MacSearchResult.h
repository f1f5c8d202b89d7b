#pragma once

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QList>

// The outcome of one search: one page per kind and the kind's whole count.
// A kind that was not searched has an empty list and a count of 0.
struct MacSearchResult
{
    QList<Movie> movies;
    QList<Series> series;
    QList<Channel> channels;
    qint64 movieCount = 0;
    qint64 seriesCount = 0;
    qint64 channelCount = 0;

    qint64 total() const { return movieCount + seriesCount + channelCount; }

    static const MacSearchResult &empty();
};
