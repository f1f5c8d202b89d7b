#pragma once

#include "shared/model/Movie.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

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
class MovieIndexStore final
{
public:
    explicit MovieIndexStore(QString databaseURL);

    // True when the index holds at least one film.
    bool hasData() const;
    // Replaces the whole index with `movies` (positions are list indexes; a
    // later film with the same id replaces the earlier one). Only
    // `categoryId` is indexed, not `categoryIds`. All or nothing: on failure
    // the previous rows stay.
    void replaceAll(const QList<Movie> &movies) const;

    // Distinct stream ids of the category (none or empty: all) whose folded
    // name contains the folded search text.
    qint64 count(const std::optional<QString> &categoryId, const QString &searchText) const;
    // Category id -> distinct stream ids; films without a category under no key.
    QHash<QString, qint64> categoryCounts(const QString &searchText) const;
    QList<Movie> fetchPage(const std::optional<QString> &categoryId, const QString &searchText,
        MovieQuerySort sort, qint64 limit, qint64 offset) const;
    // Films by stream id, in the order of `streamIds`. An empty list opens nothing.
    QList<Movie> fetchByStreamIds(const QList<qint64> &streamIds) const;
    // The film a title (from elsewhere, e.g. TMDB) names, preferring one
    // released in `year` (four digits); none when nothing matches.
    std::optional<Movie> findByTitle(
        const QString &title, const std::optional<QString> &year = std::nullopt) const;
    // findByTitle for each (title, year), in that order, reading the file
    // once: for many titles at a time (a person's credits). A title whose
    // stored record no longer decodes gives none; a file that cannot be read
    // throws.
    QList<std::optional<Movie>> findByTitles(
        const QList<std::pair<QString, std::optional<QString>>> &titles) const;

    const SQLiteIndexDatabase &database() const { return m_database; }

private:
    // Opens a connection, makes sure of the schema and runs `body`.
    template<typename Body> auto read(Body &&body) const;
    const QString &file() const { return m_database.databaseURL(); }

    SQLiteIndexDatabase m_database;
};
