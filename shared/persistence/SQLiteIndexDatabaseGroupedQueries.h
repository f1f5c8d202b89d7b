#pragma once

#include "shared/persistence/SQLiteIndexDatabase.h"
#include "shared/viewmodels/TitleNormalization.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The reads shared by the film and series indexes. Both tables have the
// columns stream_id, position, name, normalized_name, category_id, rating,
// added and payload, and both list and count an entry once per stream id.
//
// Indexes the reads rely on (the table's name as prefix):
// - <prefix>_category on (category_id, stream_id, rating, added, name):
//   category filters, per-category counts and the sorts within a category
//   are answered from this index alone;
// - <prefix>_normalized_name on (normalized_name, category_id, stream_id):
//   a search scans this narrow index instead of the table;
// - <prefix>_stream on (stream_id): one entry per stream id;
// - one index per page order (rating either way, newest, name).
//
// Row order. A bulk replace empties the table and writes the rows in list
// order, so rowid order is saved-position order (the rows of one series,
// which share a position, follow each other). A page lists, for each stream
// id, the row with the lowest rowid among the rows that match the filter,
// takes its sort values from that row and breaks ties by that rowid: the
// same result as grouping by stream id and ordering by the earliest
// position. Without a filter the page walks the sort's index and stops after
// one page; with one, the matching rows are grouped inside the filter's
// index.
//
// `Record` has `name`, `streamId` and `releaseDate`; `Sort` has the cases
// recommended, newest, ratingDesc, ratingAsc, nameAZ.
template<typename Record, typename Sort> class SQLiteIndexDatabaseGroupedQueries
{
public:
    // `table` is e.g. "movie_index", `indexPrefix` e.g. "idx_movie".
    SQLiteIndexDatabaseGroupedQueries(const char *table, const char *indexPrefix)
        : m_table(QLatin1StringView(table))
        , m_categoryIndex(QLatin1StringView(indexPrefix) + QStringLiteral("_category"))
        , m_searchIndex(QLatin1StringView(indexPrefix) + QStringLiteral("_normalized_name"))
    { }

    struct Filter
    {
        QStringList conditions; // without a table alias
        QList<SQLiteIndexBinding> bindings;
        bool hasCategory = false;
        bool searches = false;
    };

    // "category_id = ?" when a category id is given and not empty, then the
    // search condition when the folded search text is not empty.
    static Filter filter(const std::optional<QString> &categoryId, const QString &searchText)
    {
        Filter filter;
        if (categoryId && !categoryId->isEmpty()) {
            filter.conditions.append(QStringLiteral("category_id = ?"));
            filter.bindings.append(SQLiteIndexBinding::text(*categoryId));
            filter.hasCategory = true;
        }
        if (const QString pattern = SQLiteIndexDatabase::searchPattern(searchText); !pattern.isEmpty()) {
            filter.conditions.append(QStringLiteral("normalized_name LIKE ?"));
            filter.bindings.append(SQLiteIndexBinding::text(pattern));
            filter.searches = true;
        }
        return filter;
    }

    bool hasData(sqlite3 *connection) const
    {
        return count(connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + m_table + u')', {}) > 0;
    }

    // Distinct stream ids among the matching rows.
    qint64 count(sqlite3 *connection, const Filter &filter) const
    {
        SQLiteIndexDatabase::mapForScans(connection);
        return count(connection,
            QStringLiteral("SELECT COUNT(DISTINCT stream_id) FROM ") + source(filter)
                + whereClause(filter.conditions),
            filter.bindings);
    }

    // Category id -> distinct stream ids; rows without a category counted
    // under no key.
    QHash<QString, qint64> categoryCounts(sqlite3 *connection, const QString &searchText) const
    {
        Filter filter;
        filter.conditions.append(QStringLiteral("category_id IS NOT NULL"));
        filter.hasCategory = true;
        if (const QString pattern = SQLiteIndexDatabase::searchPattern(searchText); !pattern.isEmpty()) {
            filter.conditions.append(QStringLiteral("normalized_name LIKE ?"));
            filter.bindings.append(SQLiteIndexBinding::text(pattern));
            filter.searches = true;
        }
        const QString sql = QStringLiteral("SELECT category_id, COUNT(DISTINCT stream_id) FROM ")
            + source(filter) + whereClause(filter.conditions) + QStringLiteral(" GROUP BY category_id");
        SQLiteIndexDatabase::mapForScans(connection);
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(filter.bindings, statement);
        return SQLiteIndexDatabase::readCategoryCounts(statement);
    }

    // One page, one entry per stream id, in the sort's order (ties in saved
    // order). Reads the rowids of the page first and then only those rows'
    // payloads, inside one read transaction.
    QList<Record> fetchPage(
        sqlite3 *connection, const Filter &filter, Sort sort, qint64 limit, qint64 offset) const
    {
        QString sql;
        QList<SQLiteIndexBinding> bindings = filter.bindings;
        if (filter.conditions.isEmpty()) {
            // Walk the sort's index and skip rows whose stream id an earlier
            // row has: the walk stops after one page.
            sql = QStringLiteral("SELECT m.rowid\nFROM ") + m_table
                + QStringLiteral(" AS m\nWHERE NOT EXISTS (SELECT 1 FROM ") + m_table
                + QStringLiteral(" AS o WHERE o.stream_id = m.stream_id AND o.rowid < m.rowid)\nORDER BY ")
                + QString::fromLatin1(orderText(sort, "m.rowid"));
        } else {
            // Group the matching rows by stream id in the filter's index; the
            // sort values come from each group's first row (SQLite takes the
            // other columns of a MIN() query from the row holding the minimum).
            sql = QStringLiteral("SELECT MIN(m.rowid) AS first\nFROM ")
                + source(filter, QStringLiteral(" AS m")) + QStringLiteral("\nWHERE ")
                + prefixed(filter.conditions, QStringLiteral("m")).join(QStringLiteral(" AND "))
                + QStringLiteral("\nGROUP BY m.stream_id\nORDER BY ")
                + QString::fromLatin1(orderText(sort, "first"));
        }
        sql += QStringLiteral("\nLIMIT ? OFFSET ?");
        bindings.append(SQLiteIndexBinding::integer(limit));
        bindings.append(SQLiteIndexBinding::integer(offset));

        SQLiteIndexDatabase::execute("BEGIN", connection);
        QList<qint64> rowids;
        {
            const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
            SQLiteIndexDatabase::bind(bindings, statement);
            rowids = SQLiteIndexDatabase::readIntegers(statement);
        }
        const QList<QByteArray> payloads
            = SQLiteIndexDatabase::readPayloadsByRowid(connection, m_table.toLatin1().constData(), rowids);
        SQLiteIndexDatabase::execute("COMMIT", connection);
        return SQLiteIndexDatabase::decodePayloads<Record>(payloads);
    }

    // Records by stream id in the order of `streamIds` (missing ids skipped,
    // repeated ids repeated). The caller skips the call for an empty list.
    QList<Record> fetchByStreamIds(sqlite3 *connection, const QList<qint64> &streamIds) const
    {
        QString sql
            = QStringLiteral("SELECT payload FROM ") + m_table + QStringLiteral(" WHERE stream_id IN (");
        QList<SQLiteIndexBinding> bindings;
        bindings.reserve(streamIds.size());
        for (qsizetype i = 0; i < streamIds.size(); ++i) {
            sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
            bindings.append(SQLiteIndexBinding::integer(streamIds.at(i)));
        }
        sql += QStringLiteral(") GROUP BY stream_id");
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        const QList<Record> records
            = SQLiteIndexDatabase::decodePayloads<Record>(SQLiteIndexDatabase::readPayloads(statement));
        QHash<qint64, Record> byStreamId;
        for (const Record &record : records)
            byStreamId.insert(record.streamId, record);
        QList<Record> result;
        result.reserve(streamIds.size());
        for (const qint64 streamId : streamIds) {
            if (const auto it = byStreamId.constFind(streamId); it != byStreamId.constEnd())
                result.append(*it);
        }
        return result;
    }

    // The title lookup: candidates whose folded name equals the folded
    // title (at most 20), else those whose folded name contains it (at most
    // 40), in saved order; of those, the ones whose title match keys hold
    // the title key; of those, the first released in `year` when one is,
    // else the first. `opener` runs a body on a connection (schema first);
    // it is not called when the folded title or the title key is empty.
    template<typename Opener>
    std::optional<Record> findByTitle(
        Opener &&opener, const QString &title, const std::optional<QString> &year) const
    {
        const QString folded = SQLiteIndexDatabase::normalizedIndexName(title);
        const QString key = normalizeTitle(title);
        if (folded.isEmpty() || key.isEmpty())
            return std::nullopt;

        const QString exact = QStringLiteral("SELECT payload\nFROM ") + m_table
            + QStringLiteral(
                "\nWHERE normalized_name = ?\nGROUP BY stream_id\nORDER BY MIN(position) ASC\nLIMIT 20");
        Filter search;
        search.searches = true;
        const QString like = QStringLiteral("SELECT payload\nFROM ") + source(search)
            + QStringLiteral(
                "\nWHERE normalized_name LIKE ?\nGROUP BY stream_id\nORDER BY MIN(position) ASC\nLIMIT 40");

        return opener([&](sqlite3 *connection) -> std::optional<Record> {
            const auto candidates = [&](const QString &sql, const QString &parameter) {
                const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
                SQLiteIndexDatabase::bind({ SQLiteIndexBinding::text(parameter) }, statement);
                return SQLiteIndexDatabase::decodePayloads<Record>(
                    SQLiteIndexDatabase::readPayloads(statement));
            };
            if (auto chosen = choose(candidates(exact, folded), key, year))
                return chosen;
            return choose(candidates(like, u'%' + folded + u'%'), key, year);
        });
    }

    static std::optional<Record> choose(
        const QList<Record> &candidates, const QString &key, const std::optional<QString> &year)
    {
        std::optional<Record> first;
        for (const Record &candidate : candidates) {
            if (!titleMatchKeys(candidate.name).contains(key))
                continue;
            if (!year)
                return candidate;
            if (candidate.releaseDate && candidate.releaseDate->size() >= 4
                && QStringView(*candidate.releaseDate).left(4) == *year)
                return candidate;
            if (!first)
                first = candidate;
        }
        return first;
    }

private:
    static qint64 count(sqlite3 *connection, const QString &sql, const QList<SQLiteIndexBinding> &bindings)
    {
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        return SQLiteIndexDatabase::readCount(statement);
    }

    static QString whereClause(const QStringList &conditions)
    {
        return conditions.isEmpty() ? QString()
                                    : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    }

    // The table, with the index a filtered read is to use: SQLite has no
    // statistics here and would otherwise read the whole table for a search
    // or look every row of a category up in the table.
    QString source(const Filter &filter, const QString &alias = {}) const
    {
        if (filter.searches)
            return m_table + alias + QStringLiteral(" INDEXED BY ") + m_searchIndex;
        if (filter.hasCategory)
            return m_table + alias + QStringLiteral(" INDEXED BY ") + m_categoryIndex;
        return m_table + alias;
    }

    static QStringList prefixed(const QStringList &conditions, const QString &alias)
    {
        QStringList result;
        for (const QString &condition : conditions)
            result.append(alias + u'.' + condition);
        return result;
    }

    // The order of a page; `first` is the expression of the entry's first
    // rowid, which stands for its earliest saved position.
    static QByteArray orderText(Sort sort, const char *first)
    {
        switch (sort) {
        case Sort::recommended:
            return QByteArray(first) + " ASC";
        case Sort::newest:
            return "COALESCE(m.added, '') DESC, " + QByteArray(first) + " ASC";
        case Sort::ratingDesc:
            return "m.rating DESC, " + QByteArray(first) + " ASC";
        case Sort::ratingAsc:
            return "m.rating ASC, " + QByteArray(first) + " ASC";
        case Sort::nameAZ:
            return "m.name COLLATE NOCASE ASC, " + QByteArray(first) + " ASC";
        }
        return QByteArray(first) + " ASC";
    }

    QString m_table;
    QString m_categoryIndex;
    QString m_searchIndex;
};
