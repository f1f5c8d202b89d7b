/*
 * Each rebuild constructs a temporary index store on the given file and passes the whole list to
 * its replaceAll. No store or connection outlives the call, so the rebuilder keeps no state
 * between rebuilds and holds no file open between them.
 */
#include "shared/persistence/SQLiteIndexRebuilder.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

void SQLiteIndexRebuilder::rebuildChannels(const QString &indexFile, const QList<Channel> &channels)
{
    ChannelIndexStore(indexFile).replaceAll(channels);
}

void SQLiteIndexRebuilder::rebuildMovies(const QString &indexFile, const QList<Movie> &movies)
{
    MovieIndexStore(indexFile).replaceAll(movies);
}

void SQLiteIndexRebuilder::rebuildSeries(const QString &indexFile, const QList<Series> &series)
{
    SeriesIndexStore(indexFile).replaceAll(series);
}
