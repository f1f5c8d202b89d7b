#pragma once

#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

template<typename Record, typename Sort> class SQLiteIndexDatabaseGroupedQueries;

// The reads of an index whose records are grouped by stream id (films,
// series): records that share a stream id are listed and counted once. The
// film and series stores are this over their own table; each writes its own
// rows (`replaceAll`).
//
// Every call opens its own connection and may run on any thread, also at the
// same time as a rebuild of the same file: readers see the index before the
// rebuild or after it, never a half.
template<typename Record, typename Sort> class GroupedIndexStore
{
public:
    using Queries = SQLiteIndexDatabaseGroupedQueries<Record, Sort>;

    // True when the index holds at least one row.
    bool hasData() const;

    // Distinct stream ids of the category (none or empty: all) whose folded
    // name contains the folded search text.
    qint64 count(const std::optional<QString> &categoryId, const QString &searchText) const;
    // Category id -> distinct stream ids; a record counts once in each of its
    // categories, records without one under no key.
    QHash<QString, qint64> categoryCounts(const QString &searchText) const;
    QList<Record> fetchPage(const std::optional<QString> &categoryId, const QString &searchText, Sort sort,
        qint64 limit, qint64 offset) const;
    // Records by stream id, in the order of `streamIds`. An empty list opens nothing.
    QList<Record> fetchByStreamIds(const QList<qint64> &streamIds) const;
    // The record a title (from elsewhere, e.g. TMDB) names, preferring one
    // released in `year` (four digits); none when nothing matches.
    std::optional<Record> findByTitle(
        const QString &title, const std::optional<QString> &year = std::nullopt) const;
    // findByTitle for each (title, year), in that order, reading the file
    // once: for many titles at a time (a person's credits). A title whose
    // stored record no longer decodes gives none; a file that cannot be read
    // throws.
    QList<std::optional<Record>> findByTitles(
        const QList<std::pair<QString, std::optional<QString>>> &titles) const;

    const SQLiteIndexDatabase &database() const { return m_database; }

protected:
    // `schema` and `queries` outlive the store (the stores' own constants).
    GroupedIndexStore(QString databaseURL, QString openFailure, const SQLiteIndexDatabase::Schema &schema,
        const Queries &queries)
        : m_database(std::move(databaseURL), std::move(openFailure))
        , m_schema(schema)
        , m_queries(queries)
    { }
    ~GroupedIndexStore() = default;

    // Opens a connection, makes sure of the schema and runs `body`.
    template<typename Body> auto read(Body &&body) const
    {
        return m_database.withSchema(m_schema, std::forward<Body>(body));
    }
    const QString &file() const { return m_database.databaseURL(); }

    SQLiteIndexDatabase m_database;
    const SQLiteIndexDatabase::Schema &m_schema;
    const Queries &m_queries;
};
