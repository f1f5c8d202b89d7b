#pragma once

#include "shared/model/Series.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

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
class SeriesIndexStore final
{
public:
    explicit SeriesIndexStore(QString databaseURL);

    // The category ids a series is filed under: its non-empty `categoryId`
    // and every number of `categoryIds` as decimal text, without duplicates,
    // in ascending text order ("12" before "7"). Empty: no category.
    static QStringList categoryMemberships(const Series &series);

    // True when the index holds at least one row.
    bool hasData() const;
    // Replaces the whole index with `series` (positions are list indexes;
    // one row per series and membership, a later series with the same id
    // and membership replacing the earlier row). All or nothing: on failure
    // the previous rows stay.
    void replaceAll(const QList<Series> &series) const;

    // Distinct stream ids of the category (none or empty: all) whose folded
    // name contains the folded search text.
    qint64 count(const std::optional<QString> &categoryId, const QString &searchText) const;
    // Category id -> distinct stream ids; a series counts once in each of its
    // categories, series without one under no key.
    QHash<QString, qint64> categoryCounts(const QString &searchText) const;
    QList<Series> fetchPage(const std::optional<QString> &categoryId, const QString &searchText,
        SeriesQuerySort sort, qint64 limit, qint64 offset) const;
    // Series by stream id, in the order of `streamIds`. An empty list opens nothing.
    QList<Series> fetchByStreamIds(const QList<qint64> &streamIds) const;
    // The series a title (from elsewhere, e.g. TMDB) names, preferring one
    // released in `year` (four digits); none when nothing matches.
    std::optional<Series> findByTitle(
        const QString &title, const std::optional<QString> &year = std::nullopt) const;
    // findByTitle for each (title, year), in that order, reading the file
    // once: for many titles at a time (a person's credits). A title whose
    // stored record no longer decodes gives none; a file that cannot be read
    // throws.
    QList<std::optional<Series>> findByTitles(
        const QList<std::pair<QString, std::optional<QString>>> &titles) const;

    const SQLiteIndexDatabase &database() const { return m_database; }

private:
    // Opens a connection, makes sure of the schema and runs `body`.
    template<typename Body> auto read(Body &&body) const;
    const QString &file() const { return m_database.databaseURL(); }

    SQLiteIndexDatabase m_database;
};
