#pragma once

#include "shared/model/Movie.h"
#include "shared/persistence/GroupedIndexStore.h"
#include "shared/persistence/IndexQuerySort.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The films of one playlist in "movie_index.sqlite" (table movie_index, one
// row per film id, the film's JSON as payload), for paged, sorted, searched
// and per-category reads and title lookups without loading the catalogue
// file. Films that share a stream id are listed and counted once.
//
// Every call opens its own connection and may run on any thread, also at the
// same time as a rebuild of the same file: readers see the index before the
// rebuild or after it, never a half. Errors: SQLiteIndexDatabase::StoreError
// (open failure "Movie index açılamadı", or SQLite's message),
// JsonDecodeError for a stored payload that no longer decodes,
// JsonEncodeError for a film that cannot be written.
class MovieIndexStore final : public GroupedIndexStore<Movie, MovieQuerySort>
{
public:
    explicit MovieIndexStore(QString databaseURL);

    // Replaces the whole index with `movies` (positions are list indexes; a
    // later film with the same id replaces the earlier one). Only
    // `categoryId` is indexed, not `categoryIds`. All or nothing: on failure
    // the previous rows stay.
    void replaceAll(const QList<Movie> &movies) const;
};
