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
// Row order. A bulk replace empties the table and writes the rows in list
// order, so rowid order is saved-position order (the rows of one series,
// which share a position, follow each other). Page reads therefore list,
// for each stream id, the row with the lowest rowid among the rows that
// match the filter, and break ties of the sort key by rowid: the same
// result as grouping by stream id and ordering by the earliest position,
// but an index walk that stops after one page instead of grouping and
// sorting the whole table.
//
// `Record` has `name`, `streamId` and `releaseDate`; `Sort` has the cases
// recommended, newest, ratingDesc, ratingAsc, nameAZ.
template<typename Record, typename Sort> class SQLiteIndexDatabaseGroupedQueries
{
public:
    explicit SQLiteIndexDatabaseGroupedQueries(const char *table)
        : m_table(table)
    { }

    struct Filter
    {
        QStringList conditions; // without a table alias
        QList<SQLiteIndexBinding> bindings;
    };

    // "category_id = ?" when a category id is given and not empty, then the
    // search condition when the folded search text is not empty.
    static Filter filter(const std::optional<QString> &categoryId, const QString &searchText)
    {
        Filter filter;
        if (categoryId && !categoryId->isEmpty()) {
            filter.conditions.append(QStringLiteral("category_id = ?"));
            filter.bindings.append(SQLiteIndexBinding::text(*categoryId));
        }
        if (const QString pattern = SQLiteIndexDatabase::searchPattern(searchText); !pattern.isEmpty()) {
            filter.conditions.append(QStringLiteral("normalized_name LIKE ?"));
            filter.bindings.append(SQLiteIndexBinding::text(pattern));
        }
        return filter;
    }

    static QString whereClause(const Filter &filter, const QString &alias = {})
    {
        if (filter.conditions.isEmpty())
            return {};
        return QStringLiteral(" WHERE ") + prefixed(filter.conditions, alias).join(QStringLiteral(" AND "));
    }

    bool hasData(sqlite3 *connection) const
    {
        const auto statement
            = SQLiteIndexDatabase::prepare(QByteArray("SELECT EXISTS (SELECT 1 FROM ") + m_table + ")", connection);
        return SQLiteIndexDatabase::readCount(statement) > 0;
    }

    // Distinct stream ids among the matching rows.
    qint64 count(sqlite3 *connection, const Filter &filter) const
    {
        const QString sql = QStringLiteral("SELECT COUNT(DISTINCT stream_id) FROM ") + QLatin1StringView(m_table)
            + whereClause(filter);
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(filter.bindings, statement);
        return SQLiteIndexDatabase::readCount(statement);
    }

    // Category id -> distinct stream ids; rows without a category counted
    // under no key.
    QHash<QString, qint64> categoryCounts(sqlite3 *connection, const QString &searchText) const
    {
        QString sql = QStringLiteral("SELECT category_id, COUNT(DISTINCT stream_id) FROM ")
            + QLatin1StringView(m_table) + QStringLiteral(" WHERE category_id IS NOT NULL");
        QList<SQLiteIndexBinding> bindings;
        if (const QString pattern = SQLiteIndexDatabase::searchPattern(searchText); !pattern.isEmpty()) {
            sql += QStringLiteral(" AND normalized_name LIKE ?");
            bindings.append(SQLiteIndexBinding::text(pattern));
        }
        sql += QStringLiteral(" GROUP BY category_id");
        const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
        SQLiteIndexDatabase::bind(bindings, statement);
        return SQLiteIndexDatabase::readCategoryCounts(statement);
    }

    // One page, one entry per stream id, in the sort's order (ties in saved
    // order). Reads the rowids of the page first and then only those rows'
    // payloads, inside one read transaction.
    QList<Record> fetchPage(sqlite3 *connection, const Filter &filter, Sort sort, qint64 limit, qint64 offset) const
    {
        const QLatin1StringView table(m_table);
        QString sql = QStringLiteral("SELECT m.rowid\nFROM ") + table + QStringLiteral(" AS m\nWHERE ");
        for (const QString &condition : prefixed(filter.conditions, QStringLiteral("m")))
            sql += condition + QStringLiteral(" AND ");
        sql += QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + table
            + QStringLiteral(" AS o WHERE o.stream_id = m.stream_id AND o.rowid < m.rowid");
        for (const QString &condition : prefixed(filter.conditions, QStringLiteral("o")))
            sql += QStringLiteral(" AND ") + condition;
        sql += QStringLiteral(")\nORDER BY ") + QLatin1StringView(orderText(sort))
            + QStringLiteral("\nLIMIT ? OFFSET ?");

        QList<SQLiteIndexBinding> bindings = filter.bindings;
        bindings += filter.bindings;
        bindings.append(SQLiteIndexBinding::integer(limit));
        bindings.append(SQLiteIndexBinding::integer(offset));

        SQLiteIndexDatabase::execute("BEGIN", connection);
        QList<qint64> rowids;
        {
            const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
            SQLiteIndexDatabase::bind(bindings, statement);
            rowids = SQLiteIndexDatabase::readIntegers(statement);
        }
        const QList<QByteArray> payloads = SQLiteIndexDatabase::readPayloadsByRowid(connection, m_table, rowids);
        SQLiteIndexDatabase::execute("COMMIT", connection);
        return SQLiteIndexDatabase::decodePayloads<Record>(payloads);
    }

    // Records by stream id in the order of `streamIds` (missing ids skipped,
    // repeated ids repeated). The caller skips the call for an empty list.
    QList<Record> fetchByStreamIds(sqlite3 *connection, const QList<qint64> &streamIds) const
    {
        QString sql = QStringLiteral("SELECT payload FROM ") + QLatin1StringView(m_table)
            + QStringLiteral(" WHERE stream_id IN (");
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
    std::optional<Record> findByTitle(Opener &&opener, const QString &title, const std::optional<QString> &year) const
    {
        const QString folded = SQLiteIndexDatabase::normalizedIndexName(title);
        const QString key = normalizeTitle(title);
        if (folded.isEmpty() || key.isEmpty())
            return std::nullopt;

        const QLatin1StringView table(m_table);
        const QString exact = QStringLiteral("SELECT payload\nFROM ") + table
            + QStringLiteral("\nWHERE normalized_name = ?\nGROUP BY stream_id\nORDER BY MIN(position) ASC\nLIMIT 20");
        const QString like = QStringLiteral("SELECT payload\nFROM ") + table
            + QStringLiteral(
                "\nWHERE normalized_name LIKE ?\nGROUP BY stream_id\nORDER BY MIN(position) ASC\nLIMIT 40");

        return opener([&](sqlite3 *connection) -> std::optional<Record> {
            const auto candidates = [&](const QString &sql, const QString &parameter) {
                const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
                SQLiteIndexDatabase::bind({ SQLiteIndexBinding::text(parameter) }, statement);
                return SQLiteIndexDatabase::decodePayloads<Record>(SQLiteIndexDatabase::readPayloads(statement));
            };
            if (auto chosen = choose(candidates(exact, folded), key, year))
                return chosen;
            return choose(candidates(like, u'%' + folded + u'%'), key, year);
        });
    }

    static std::optional<Record> choose(const QList<Record> &candidates, const QString &key,
                                        const std::optional<QString> &year)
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
    static QStringList prefixed(const QStringList &conditions, const QString &alias)
    {
        if (alias.isEmpty())
            return conditions;
        QStringList result;
        for (const QString &condition : conditions)
            result.append(alias + u'.' + condition);
        return result;
    }

    static const char *orderText(Sort sort)
    {
        switch (sort) {
        case Sort::recommended:
            return "m.rowid ASC";
        case Sort::newest:
            return "COALESCE(m.added, '') DESC, m.rowid ASC";
        case Sort::ratingDesc:
            return "m.rating DESC, m.rowid ASC";
        case Sort::ratingAsc:
            return "m.rating ASC, m.rowid ASC";
        case Sort::nameAZ:
            return "m.name COLLATE NOCASE ASC, m.rowid ASC";
        }
        return "m.rowid ASC";
    }

    const char *m_table;
};
