/*
 * Defines GroupedIndexStore's reads by handing each call to the shared Queries object inside
 * read(), which opens a connection with the store's schema in place. Filters are built before the
 * connection opens, and the file path goes along to the queries that take it. The explicit
 * instantiations at the end create the film and series versions, since the member definitions
 * exist only here.
 */
#include "shared/persistence/GroupedIndexStore.h"

#include "shared/model/Movie.h"
#include "shared/model/Series.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/persistence/SQLiteIndexDatabaseGroupedQueries.h"

template<typename Record, typename Sort> bool GroupedIndexStore<Record, Sort>::hasData() const
{
    return read([this](sqlite3 *connection) { return m_queries.hasData(connection); });
}

template<typename Record, typename Sort>
qint64 GroupedIndexStore<Record, Sort>::count(
    const std::optional<QString> &categoryId, const QString &searchText) const
{
    const auto filter = Queries::filter(categoryId, searchText);
    return read([&](sqlite3 *connection) { return m_queries.count(connection, filter, file()); });
}

template<typename Record, typename Sort>
QHash<QString, qint64> GroupedIndexStore<Record, Sort>::categoryCounts(const QString &searchText) const
{
    return read(
        [&](sqlite3 *connection) { return m_queries.categoryCounts(connection, searchText, file()); });
}

template<typename Record, typename Sort>
QList<Record> GroupedIndexStore<Record, Sort>::fetchPage(const std::optional<QString> &categoryId,
    const QString &searchText, Sort sort, qint64 limit, qint64 offset) const
{
    const auto filter = Queries::filter(categoryId, searchText);
    return read([&](sqlite3 *connection) {
        return m_queries.fetchPage(connection, filter, sort, limit, offset, file());
    });
}

template<typename Record, typename Sort>
QList<Record> GroupedIndexStore<Record, Sort>::fetchByStreamIds(const QList<qint64> &streamIds) const
{
    // An empty list returns before any connection is opened.
    if (streamIds.isEmpty())
        return {};
    return read([&](sqlite3 *connection) { return m_queries.fetchByStreamIds(connection, streamIds); });
}

template<typename Record, typename Sort>
std::optional<Record> GroupedIndexStore<Record, Sort>::findByTitle(
    const QString &title, const std::optional<QString> &year) const
{
    // The queries receive a callable rather than a connection. Each call of it opens a connection
    // through read and runs the given body with that connection and the file path, so the queries
    // decide how many reads happen.
    return m_queries.findByTitle(
        [this](auto &&body) { return read([&](sqlite3 *connection) { return body(connection, file()); }); },
        title, year);
}

template<typename Record, typename Sort>
QList<std::optional<Record>> GroupedIndexStore<Record, Sort>::findByTitles(
    const QList<std::pair<QString, std::optional<QString>>> &titles) const
{
    return m_queries.findByTitles(
        [this](auto &&body) { return read([&](sqlite3 *connection) { return body(connection, file()); }); },
        titles);
}

template class GroupedIndexStore<Movie, MovieQuerySort>;
template class GroupedIndexStore<Series, SeriesQuerySort>;
