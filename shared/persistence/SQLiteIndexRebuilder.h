#pragma once

#include "shared/persistence/IndexRebuilder.h"

// Rebuilds the channel, film and series index databases with their index
// stores (one bulk replace each). Errors are thrown to the caller, the state
// store's background rebuild, which logs them; the index then keeps the rows
// it had.
class SQLiteIndexRebuilder final : public IndexRebuilder
{
public:
    void rebuildChannels(const QString &indexFile, const QList<Channel> &channels) override;
    void rebuildMovies(const QString &indexFile, const QList<Movie> &movies) override;
    void rebuildSeries(const QString &indexFile, const QList<Series> &series) override;
};
