#pragma once

#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"
#include "shared/providers/M3URecordList.h"

#include <QList>
#include <QString>

#include <optional>

// A parsed playlist: its channels and films in playlist order, its series
// (by show name), the three category lists ordered by category id, and the
// guide address of its header. Copies share their lists. Channels, films
// and series are kept compact and made into records as they are read (see
// M3URecordList).
struct M3UPlaylistData
{
    M3URecordList<Channel> channels;
    M3URecordList<Movie> movies;
    M3URecordList<Series> series;
    QList<Category> channelCategories;
    QList<Category> movieCategories;
    QList<Category> seriesCategories;
    std::optional<QString> epgURL;

    bool isEmpty() const { return channels.isEmpty() && movies.isEmpty() && series.isEmpty(); }
};
