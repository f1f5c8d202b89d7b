#pragma once

#include "shared/model/TitleNormalization.h"
#include "shared/persistence/IndexSearchLayout.h"
#include "shared/persistence/IndexSearchSnapshot.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QScopeGuard>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <exception>
#include <optional>
#include <vector>

// The store core of the film and series indexes: their build and their
// reads. Both tables have the columns stream_id, position, name,
// normalized_name, category_id, rating, added and payload, and both list and
// count an entry once per stream id.
//
// A file built here also holds the search tables of IndexSearchLayout: a
// search, its counts and its pages are then answered from the in-memory
// IndexSearchSnapshot (a trigram index and the row columns), counts without
// a search from the maintained per-category counts, and pages without a
// filter from the stored page orders, so a deep page costs what the first
// one does. A file without them (written by an older version, or made empty
// by a read) is read with the SQL below, with the same results.
//
// Indexes the reads rely on (the table's name as prefix):
// - <prefix>_category on (category_id, stream_id, rating, added, name):
//   category filters, per-category counts and the sorts within a category
//   are answered from this index alone;
// - <prefix>_normalized_name on (normalized_name, category_id, stream_id):
//   a search scans this narrow index instead of the table;
// - <prefix>_stream on (stream_id): one entry per stream id (a built file
//   has no index: it reads entries by stream id from its search tables);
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
    // `prefix` names the search tables, e.g. "movie".
    SQLiteIndexDatabaseGroupedQueries(const char *table, const char *indexPrefix, const char *prefix)
        : m_table(QLatin1StringView(table))
        , m_prefix(prefix)
        , m_categoryIndex(QLatin1StringView(indexPrefix) + QStringLiteral("_category"))
        , m_searchIndex(QLatin1StringView(indexPrefix) + QStringLiteral("_normalized_name"))
    { }

    struct Filter
    {
        QStringList conditions; // without a table alias
        QList<SQLiteIndexBinding> bindings;
        bool hasCategory = false;
        bool searches = false;
        std::optional<QString> categoryId; // set and not empty, or none
        QByteArray foldedSearch; // UTF-8, empty for no search
    };

    // One record ready to be written: its texts as UTF-8 side by side in a
    // buffer it shares with the records described next to it (an
    // allocation for many records, not one for each text or record), and
    // its rows, one per category membership (films: one), each with its row
    // key (the table's key: films their id) and category id.
    struct EntryRow
    {
        // A text's place in `texts`; a negative size for none. (A slice's
        // texts stay far below 2 GiB: 32 bits keep the entries small.)
        struct Span
        {
            quint32 at = 0;
            qint32 size = -1;
        };
        struct Row
        {
            Span key;
            Span categoryId;
        };

        QByteArray *texts = nullptr; // the shared buffer; set before the record is described
        Span id;
        Span name;
        Span normalizedName;
        Span added;
        QVarLengthArray<Row, 1> rows;
        qint64 streamId = 0;
        qint64 position = 0;
        double rating = 0;

        QByteArrayView text(Span span) const
        {
            return span.size < 0 ? QByteArrayView() : QByteArrayView(texts->constData() + span.at, span.size);
        }
        std::optional<QByteArrayView> optionalText(Span span) const
        {
            return span.size < 0 ? std::nullopt : std::optional(text(span));
        }
        // `bytes` must not be a view of the buffer itself.
        Span append(QByteArrayView bytes)
        {
            const Span span { quint32(texts->size()), qint32(bytes.size()) };
            texts->append(bytes.data(), bytes.size());
            return span;
        }
        Span append(const QString &text)
        {
            const qsizetype at = texts->size();
            SQLiteIndexDatabase::appendUtf8(*texts, text);
            return spanFrom(at);
        }
        Span append(const std::optional<QString> &text) { return text ? append(*text) : Span(); }
        // The folded name (SQLiteIndexDatabase::normalizedIndexName).
        Span appendFolded(const QString &name)
        {
            const qsizetype at = texts->size();
            SQLiteIndexDatabase::appendNormalizedIndexName(*texts, name);
            return spanFrom(at);
        }
        // The bytes appended since `at`.
        Span spanFrom(qsizetype at) const { return { quint32(at), qint32(texts->size() - at) }; }
    };

    // Builds a new file with `recordCount` records and swaps it in (see
    // SQLiteIndexDatabase::buildFile). `describe(i, row)` describes record i
    // (without its payload) into `row`, once, on the thread pool; a later row with the
    // same row key replaces an earlier one, taking its place at the end, as
    // "INSERT OR REPLACE" does with the key's bytes. `encode(i)` encodes its
    // payload as the writer comes near it; `bindRow` binds row k of a
    // record and its payload. The search tables are worked out on the
    // thread pool while the rows are written.
    void replaceAll(const SQLiteIndexDatabase &database, const SQLiteIndexDatabase::Schema &schema,
        const char *insertSql, qsizetype recordCount, const std::function<void(qsizetype, EntryRow &)> &describe,
        const std::function<QByteArray(qsizetype)> &encode,
        const std::function<void(sqlite3_stmt *, const EntryRow &, qsizetype, const QByteArray &)> &bindRow)
        const
    {
        // The records are described a slice at a time, each slice's texts
        // in one buffer: small enough to come from the heap and go back to
        // it (a buffer of its own mapping costs a system call and a TLB
        // flush on every core to free).
        constexpr qsizetype sliceSize = 256;
        std::vector<QByteArray> sliceTexts(size_t((recordCount + sliceSize - 1) / sliceSize));
        LargeBuffer::Vector<EntryRow> entries(static_cast<size_t>(recordCount));
        SQLiteIndexDatabase::runInParallel(
            0, qsizetype(sliceTexts.size()),
            [&](qsizetype slice) {
                sliceTexts[size_t(slice)].reserve(sliceSize * 80);
                for (qsizetype i = slice * sliceSize; i < std::min(recordCount, (slice + 1) * sliceSize); ++i) {
                    EntryRow &entry = entries[size_t(i)];
                    entry.texts = &sliceTexts[size_t(slice)];
                    describe(i, entry);
                }
            },
            1);

        // Which rows are written (the last of each key), and the rowid each
        // gets (its place among the written rows).
        std::vector<qsizetype> firstRow;
        std::vector<qsizetype> rowids;
        const qsizetype writtenRows = lastRowsOfKeys(entries, firstRow, rowids);

        QFuture<IndexSearchLayout> layout = QtConcurrent::run([&] {
            IndexSearchLayout::Rows facts(static_cast<size_t>(writtenRows));
            SQLiteIndexDatabase::runInParallel(
                0, recordCount,
                [&](qsizetype i) {
                    const qsizetype first = firstRow[size_t(i)];
                    const qsizetype end = firstRow[size_t(i) + 1];
                    const EntryRow &entry = entries[size_t(i)];
                    for (qsizetype k = 0; k < entry.rows.size() && first + k < end; ++k) {
                        if (const qsizetype rowid = rowids[size_t(first + k)])
                            facts[size_t(rowid - 1)]
                                = { entry.streamId, entry.optionalText(entry.rows[k].categoryId),
                                      entry.rating, entry.text(entry.added), entry.text(entry.name),
                                      entry.text(entry.normalizedName) };
                    }
                },
                1024);
            return IndexSearchLayout::compute(facts);
        });
        // It reads the lists above: wait for it on every way out.
        const auto waitForLayout = qScopeGuard([&] {
            if (layout.isValid()) // not when its result was taken
                layout.waitForFinished();
        });

        // A row to write is the record's place and its encoded payload; the
        // rest is read from its description.
        using Encoded = std::pair<qsizetype, QByteArray>;
        database.buildFile<Encoded>(
            schema, insertSql, recordCount,
            [&](qsizetype i) {
                return Encoded { i, encode(i) };
            },
            [&](sqlite3_stmt *statement, const Encoded &encoded) {
                const EntryRow &entry = entries[size_t(encoded.first)];
                const qsizetype first = firstRow[size_t(encoded.first)];
                bool fresh = true;
                for (qsizetype k = 0; k < entry.rows.size(); ++k) {
                    if (!rowids[size_t(first + k)])
                        continue;
                    if (!fresh) {
                        sqlite3_reset(statement);
                        sqlite3_clear_bindings(statement);
                    }
                    fresh = false;
                    bindRow(statement, entry, k, encoded.second);
                    SQLiteIndexDatabase::stepDone(statement);
                }
            },
            [&](sqlite3 *connection) { layout.takeResult().write(connection, m_prefix.constData()); });
    }

    // "category_id = ?" when a category id is given and not empty, then the
    // search condition when the folded search text is not empty.
    static Filter filter(const std::optional<QString> &categoryId, const QString &searchText)
    {
        Filter filter;
        if (categoryId && !categoryId->isEmpty()) {
            filter.conditions.append(QStringLiteral("category_id = ?"));
            filter.bindings.append(SQLiteIndexBinding::text(*categoryId));
            filter.hasCategory = true;
            filter.categoryId = categoryId;
        }
        addSearch(filter, searchText);
        return filter;
    }

    bool hasData(sqlite3 *connection) const
    {
        return count(connection, QStringLiteral("SELECT EXISTS (SELECT 1 FROM ") + m_table + u')', {}) > 0;
    }

    // Distinct stream ids among the matching rows.
    qint64 count(sqlite3 *connection, const Filter &filter, const QString &file) const
    {
        if (IndexSearchSnapshot::hasSearchTables(connection)) {
            if (filter.searches)
                return snapshot(connection, file)->countEntries(matchingRows(connection, filter, file));
            if (filter.hasCategory) {
                return count(connection,
                    QStringLiteral("SELECT entries FROM ") + searchTable("category_count")
                        + QStringLiteral(" WHERE category_id = ?"),
                    { SQLiteIndexBinding::text(*filter.categoryId) });
            }
            return count(connection,
                QStringLiteral("SELECT length(rows) / 4 FROM ") + searchTable("order")
                    + QStringLiteral(" WHERE sort = 0"),
                {});
        }
        SQLiteIndexDatabase::mapForScans(connection);
        return count(connection,
            QStringLiteral("SELECT COUNT(DISTINCT stream_id) FROM ") + source(filter)
                + whereClause(filter.conditions),
            filter.bindings);
    }

    // Category id -> distinct stream ids; rows without a category counted
    // under no key.
    QHash<QString, qint64> categoryCounts(
        sqlite3 *connection, const QString &searchText, const QString &file) const
    {
        Filter filter;
        filter.conditions.append(QStringLiteral("category_id IS NOT NULL"));
        filter.hasCategory = true;
        addSearch(filter, searchText);
        if (IndexSearchSnapshot::hasSearchTables(connection)) {
            if (filter.searches)
                return snapshot(connection, file)->categoryCounts(matchingRows(connection, filter, file));
            const auto statement = SQLiteIndexDatabase::prepare(
                QStringLiteral("SELECT category_id, entries FROM %1 WHERE entries > 0")
                    .arg(QString::fromLatin1(searchTable("category_count")))
                    .toUtf8(),
                connection);
            return SQLiteIndexDatabase::readCategoryCounts(statement);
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
    QList<Record> fetchPage(sqlite3 *connection, const Filter &filter, Sort sort, qint64 limit, qint64 offset,
        const QString &file) const
    {
        static_assert(int(Sort::recommended) == 0 && int(Sort::newest) == 1 && int(Sort::ratingDesc) == 2
            && int(Sort::ratingAsc) == 3 && int(Sort::nameAZ) == 4);
        if (IndexSearchSnapshot::hasSearchTables(connection)) {
            const QList<qint64> rowids = filter.searches || filter.hasCategory
                ? snapshot(connection, file)
                      ->page(matchingRows(connection, filter, file), int(sort), limit, offset)
                : orderSlice(connection, int(sort), limit, offset);
            return SQLiteIndexDatabase::decodePayloads<Record>(
                SQLiteIndexDatabase::readPayloadsByRowid(connection, m_table.toLatin1().constData(), rowids));
        }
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
    // repeated ids repeated), each the record of the stream id's first row.
    // The caller skips the call for an empty list.
    QList<Record> fetchByStreamIds(sqlite3 *connection, const QList<qint64> &streamIds) const
    {
        if (IndexSearchSnapshot::hasSearchTables(connection)) {
            if (const auto entries = IndexSearchSnapshot::entryRowids(connection, m_prefix.constData(), streamIds)) {
                QList<qint64> rowids;
                rowids.reserve(qsizetype(entries->size()));
                for (const quint32 rowid : *entries) {
                    if (rowid != 0)
                        rowids.append(rowid);
                }
                return SQLiteIndexDatabase::decodePayloads<Record>(
                    SQLiteIndexDatabase::readPayloadsByRowid(connection, m_table.toLatin1().constData(), rowids));
            }
        }
        // A file without the stream columns (made by a read, or built by an
        // older version) finds the rows through its index on stream_id.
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
        const TitleQuery query = titleQuery(title, year);
        if (!query.searchable())
            return std::nullopt;
        return opener(
            [&](sqlite3 *connection, const QString &file) { return findByTitle(connection, file, query); });
    }

    // findByTitle for each (title, year), on one connection (opened once,
    // when one of the titles can be looked up). A lookup whose rows do not
    // decode gives none for its title alone; any other failure is thrown.
    template<typename Opener>
    QList<std::optional<Record>> findByTitles(
        Opener &&opener, const QList<std::pair<QString, std::optional<QString>>> &titles) const
    {
        QList<TitleQuery> queries;
        queries.reserve(titles.size());
        bool any = false;
        for (const auto &[title, year] : titles) {
            queries.append(titleQuery(title, year));
            any = any || queries.constLast().searchable();
        }
        QList<std::optional<Record>> found(titles.size());
        if (!any)
            return found;
        opener([&](sqlite3 *connection, const QString &file) {
            for (qsizetype i = 0; i < queries.size(); ++i) {
                if (!queries.at(i).searchable())
                    continue;
                try {
                    found[i] = findByTitle(connection, file, queries.at(i));
                } catch (const JsonDecodeError &) {
                    // A stored record that no longer decodes costs its title.
                }
            }
            return 0;
        });
        return found;
    }

private:
    struct TitleQuery
    {
        QString folded;
        QString key;
        std::optional<QString> year;
        Filter search;

        bool searchable() const { return !folded.isEmpty() && !key.isEmpty(); }
    };

    static TitleQuery titleQuery(const QString &title, const std::optional<QString> &year)
    {
        TitleQuery query { SQLiteIndexDatabase::normalizedIndexName(title), normalizeTitle(title), year, {} };
        if (query.searchable())
            addSearch(query.search, title);
        return query;
    }

    std::optional<Record> findByTitle(sqlite3 *connection, const QString &file, const TitleQuery &query) const
    {
        const QString &folded = query.folded;
        const QString &key = query.key;
        const std::optional<QString> &year = query.year;
        const Filter &search = query.search;
        const auto candidates = [&](const QString &sql, const QString &parameter) {
            const auto statement = SQLiteIndexDatabase::prepare(sql.toUtf8(), connection);
            SQLiteIndexDatabase::bind({ SQLiteIndexBinding::text(parameter) }, statement);
            return SQLiteIndexDatabase::decodePayloads<Record>(SQLiteIndexDatabase::readPayloads(statement));
        };
        if (IndexSearchSnapshot::hasSearchTables(connection)) {
            const auto found = snapshot(connection, file);
            const auto records = [&](const std::vector<quint32> &rows, qint64 limit) {
                return SQLiteIndexDatabase::decodePayloads<Record>(SQLiteIndexDatabase::readPayloadsByRowid(
                    connection, m_table.toLatin1().constData(), found->page(rows, 0, limit, 0)));
            };
            if (auto chosen = choose(records(found->rowsNamed(folded.toUtf8()), 20), key, year))
                return chosen;
            // The first 40 entries in saved order, each by its first
            // matching row.
            return choose(records(matchingRows(connection, search, file), 40), key, year);
        }
        const QString exact = QStringLiteral("SELECT payload\nFROM ") + m_table
            + QStringLiteral(
                "\nWHERE normalized_name = ?\nGROUP BY stream_id\nORDER BY MIN(position) ASC\nLIMIT 20");
        if (auto chosen = choose(candidates(exact, folded), key, year))
            return chosen;
        const QString like = QStringLiteral("SELECT payload\nFROM ") + source(search)
            + QStringLiteral("\nWHERE ") + search.conditions.join(QString())
            + QStringLiteral("\nGROUP BY stream_id\nORDER BY MIN(position) ASC\nLIMIT 40");
        return choose(candidates(like, search.bindings.at(0).textValue()), key, year);
    }

public:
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
    // Lays the rows of the records out (record i's rows start at
    // firstRow[i]) and finds the last row of each key: its rowid (1, 2, 3,
    // ... in row order) in `rowids`, 0 for a row that a later one with the
    // same key replaces. Returns the number of rows written. The keys and
    // their hashes are made on the thread pool; one pass here then finds
    // the repeats in an open-addressing table of row numbers.
    static qsizetype lastRowsOfKeys(const LargeBuffer::Vector<EntryRow> &entries,
        std::vector<qsizetype> &firstRow, std::vector<qsizetype> &rowids)
    {
        const qsizetype recordCount = qsizetype(entries.size());
        firstRow.assign(size_t(recordCount) + 1, 0);
        for (qsizetype i = 0; i < recordCount; ++i)
            firstRow[size_t(i) + 1] = firstRow[size_t(i)] + entries[size_t(i)].rows.size();
        const size_t rowCount = size_t(firstRow.back());
        LargeBuffer::Vector<QByteArrayView> rowKey(rowCount);
        LargeBuffer::Vector<size_t> hashes(rowCount);
        SQLiteIndexDatabase::runInParallel(
            0, recordCount,
            [&](qsizetype i) {
                const EntryRow &entry = entries[size_t(i)];
                for (qsizetype k = 0; k < entry.rows.size(); ++k) {
                    const size_t row = size_t(firstRow[size_t(i)] + k);
                    rowKey[row] = entry.text(entry.rows[k].key);
                    hashes[row] = qHash(rowKey[row]);
                }
            },
            1024);

        // Slots hold a row number + 1 (0: empty); at most half full.
        size_t slotCount = 16;
        while (slotCount < rowCount * 2)
            slotCount *= 2;
        LargeBuffer::Vector<quint32> table(slotCount, 0);
        rowids.assign(rowCount, 1);
        for (size_t row = 0; row < rowCount; ++row) {
            size_t slot = hashes[row] & (slotCount - 1);
            for (;; slot = (slot + 1) & (slotCount - 1)) {
                const quint32 held = table[slot];
                if (held == 0) {
                    table[slot] = quint32(row + 1);
                    break;
                }
                if (hashes[held - 1] == hashes[row] && rowKey[held - 1] == rowKey[row]) {
                    rowids[held - 1] = 0; // replaced by this row
                    table[slot] = quint32(row + 1);
                    break;
                }
            }
        }
        qsizetype written = 0;
        for (qsizetype &rowid : rowids)
            rowid = rowid ? ++written : 0;
        return written;
    }

    // The search condition of a search text whose fold is not empty: a LIKE
    // of the escaped pattern for files read with SQL, the folded text for
    // the snapshot.
    static void addSearch(Filter &filter, const QString &searchText)
    {
        const QString pattern = SQLiteIndexDatabase::searchPattern(searchText);
        if (pattern.isEmpty())
            return;
        filter.conditions.append(SQLiteIndexDatabase::likeCondition(QStringLiteral("normalized_name")));
        filter.bindings.append(SQLiteIndexBinding::text(pattern));
        filter.searches = true;
        filter.foldedSearch = SQLiteIndexDatabase::normalizedIndexName(searchText).toUtf8();
    }

    QByteArray searchTable(const char *suffix) const
    {
        return IndexSearchLayout::tableName(m_prefix.constData(), suffix);
    }

    std::shared_ptr<const IndexSearchSnapshot> snapshot(sqlite3 *connection, const QString &file) const
    {
        return IndexSearchSnapshot::of(connection, m_prefix.constData(), file);
    }

    std::vector<quint32> matchingRows(sqlite3 *connection, const Filter &filter, const QString &file) const
    {
        return snapshot(connection, file)->matchingRows(connection, filter.foldedSearch, filter.categoryId);
    }

    // The rowids of entries [offset, offset + limit) of a stored page
    // order, read from the middle of its list.
    QList<qint64> orderSlice(sqlite3 *connection, int sort, qint64 limit, qint64 offset) const
    {
        QList<qint64> rowids;
        const QByteArray table = searchTable("order");
        sqlite3_blob *blob = nullptr;
        if (sqlite3_blob_open(connection, "main", table.constData(), "rows", sort, 0, &blob) != SQLITE_OK) {
            sqlite3_blob_close(blob);
            SQLiteIndexDatabase::throwError(connection);
        }
        const qint64 entries = sqlite3_blob_bytes(blob) / 4;
        const qint64 begin = std::clamp<qint64>(offset, 0, entries);
        const qint64 end = limit < 0 ? entries : std::min(entries, begin + limit);
        if (begin < end) {
            QByteArray bytes((end - begin) * 4, Qt::Uninitialized);
            const int result = sqlite3_blob_read(blob, bytes.data(), int(bytes.size()), int(begin * 4));
            if (result != SQLITE_OK) {
                sqlite3_blob_close(blob);
                SQLiteIndexDatabase::throwError(connection);
            }
            for (const quint32 rowid : IndexSearchLayout::unpacked(bytes.constData(), bytes.size()))
                rowids.append(rowid);
        }
        sqlite3_blob_close(blob);
        return rowids;
    }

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
    QByteArray m_prefix;
    QString m_categoryIndex;
    QString m_searchIndex;
};
