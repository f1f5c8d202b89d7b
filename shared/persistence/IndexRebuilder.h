#pragma once

#include <QList>
#include <QString>

struct Channel;
struct Movie;
struct Series;

// Replaces the rows of one index database with a catalogue. StorageService
// calls it from a background thread (one call at a time per index file)
// after a catalogue save that asks for a rebuild, and never waits for it.
// `indexFile` is the database file in the active playlist's cache directory
// ("channel_index.sqlite", "movie_index.sqlite", "series_index.sqlite").
// A failure may be thrown; the store logs it and drops it, and the index
// keeps its earlier rows.
class IndexRebuilder
{
public:
    virtual ~IndexRebuilder() = default;

    virtual void rebuildChannels(const QString &indexFile, const QList<Channel> &channels) = 0;
    virtual void rebuildMovies(const QString &indexFile, const QList<Movie> &movies) = 0;
    virtual void rebuildSeries(const QString &indexFile, const QList<Series> &series) = 0;
};
