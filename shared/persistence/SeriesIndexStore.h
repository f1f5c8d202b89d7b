#pragma once

#include "shared/model/Series.h"
#include "shared/persistence/GroupedIndexStore.h"
#include "shared/persistence/IndexQuerySort.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The series of one playlist in "series_index.sqlite" (table series_index,
// one row per series and category it belongs to, the series' JSON as
// payload), for paged, sorted, searched and per-category reads and title
// lookups without loading the catalogue file. A series is listed and counted
// once however many categories it is in (entries are per stream id).
//
// Every call opens its own connection and may run on any thread, also at the
// same time as a rebuild of the same file: readers see the index before the
// rebuild or after it, never a half. Errors: SQLiteIndexDatabase::StoreError
// (open failure "Series index açılamadı", or SQLite's message),
// JsonDecodeError for a stored payload that no longer decodes,
// JsonEncodeError for a series that cannot be written.
class SeriesIndexStore final : public GroupedIndexStore<Series, SeriesQuerySort>
{
public:
    explicit SeriesIndexStore(QString databaseURL);

    // The category ids a series is filed under: its non-empty `categoryId`
    // and every number of `categoryIds` as decimal text, without duplicates,
    // in ascending text order ("12" before "7"). Empty: no category.
    static QStringList categoryMemberships(const Series &series);

    // Replaces the whole index with `series` (positions are list indexes;
    // one row per series and membership, a later series with the same id
    // and membership replacing the earlier row). All or nothing: on failure
    // the previous rows stay.
    void replaceAll(const QList<Series> &series) const;
};
