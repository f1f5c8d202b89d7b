/*
 * Resolves a list's ids against the playlist's three index databases, one query per kind that has
 * both ids and a path. Records are gathered into hashes keyed by stream id or channel id. A kind
 * without ids or a path stays empty, and a thrown std::exception empties only that kind.
 */
#include "MacListResolution.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <exception>

namespace {

// Runs one index query; any failure of the database gives no records.
template<typename Record, typename Query> QList<Record> queryOrNothing(Query query)
{
    try {
        return query();
    } catch (const std::exception &) {
        return {};
    }
}

template<typename Key, typename Record, typename KeyOf>
void fill(QHash<Key, Record> &map, const QList<Record> &records, KeyOf keyOf)
{
    for (const Record &record : records) {
        const Key key = keyOf(record);
        // When a query returns the same key twice, the first record wins.
        if (!map.contains(key))
            map.insert(key, record);
    }
}

} // namespace

MacListResolution MacListResolution::lookUp(const Request &request, const IndexPaths &paths)
{
    MacListResolution result;
    // Both conditions avoid opening a store that is not needed.
    if (!request.movieIds.isEmpty() && paths.movies) {
        fill(result.movies, queryOrNothing<Movie>([&] {
            return MovieIndexStore(*paths.movies).fetchByStreamIds(request.movieIds);
        }),
            [](const Movie &movie) { return movie.streamId; });
    }
    if (!request.seriesIds.isEmpty() && paths.series) {
        fill(result.series, queryOrNothing<Series>([&] {
            return SeriesIndexStore(*paths.series).fetchByStreamIds(request.seriesIds);
        }),
            [](const Series &series) { return series.streamId; });
    }
    if (!request.channelIds.isEmpty() && paths.channels) {
        fill(result.channels, queryOrNothing<Channel>([&] {
            return ChannelIndexStore(*paths.channels).fetchChannels(request.channelIds);
        }),
            [](const Channel &channel) { return channel.id; });
    }
    return result;
}
