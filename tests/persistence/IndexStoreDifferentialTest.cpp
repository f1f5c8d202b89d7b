// The film and series stores against the reads they replaced: on random
// catalogues, every count, per-category count and page of the stores equals
// what the earlier implementation (kept below as the reference: rows
// written in place with "INSERT OR REPLACE", plain SQL over the main table)
// gives for the same catalogue. Checked on a file the store built (search
// tables, snapshot) and on a file in the earlier layout (read with SQL).

#include "shared/persistence/IndexSearchLayout.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

#include <QFile>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// ---- The reference: the earlier implementation's schema, writes and reads.

struct ReferenceTable
{
    // Name of the main table, used in every read.
    const char *table;
    const char *createTable;
    const char *insert;
};

// id is the primary key, so "INSERT OR REPLACE" with a repeated id keeps only the later record's
// row.
const ReferenceTable kMovieTable {
    "movie_index",
    "CREATE TABLE movie_index (id TEXT PRIMARY KEY, stream_id INTEGER NOT NULL, position INTEGER NOT NULL, "
    "name TEXT NOT NULL, normalized_name TEXT NOT NULL, category_id TEXT, rating REAL NOT NULL DEFAULT 0, "
    "added TEXT, payload BLOB NOT NULL)",
    "INSERT OR REPLACE INTO movie_index (id, stream_id, position, name, normalized_name, category_id, "
    "rating, "
    "added, payload) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
};

// Keyed by row_key ("id:category"), so a series has one row per category membership, and a series
// id repeated with the same membership keeps only the later row.
const ReferenceTable kSeriesTable {
    "series_index",
    "CREATE TABLE series_index (row_key TEXT PRIMARY KEY, id TEXT NOT NULL, stream_id INTEGER NOT NULL, "
    "position INTEGER NOT NULL, name TEXT NOT NULL, normalized_name TEXT NOT NULL, category_id TEXT, "
    "rating REAL NOT NULL DEFAULT 0, added TEXT, payload BLOB NOT NULL)",
    "INSERT OR REPLACE INTO series_index (row_key, id, stream_id, position, name, normalized_name, "
    "category_id, rating, added, payload) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
};

// One row as the earlier writer bound it.
struct ReferenceRow
{
    // Set only for series; it is bound first so the placeholders line up: 9 for films, 10 for
    // series.
    std::optional<QString> rowKey; // series only
    QString id;
    qint64 streamId;
    qint64 position;
    QString name;
    std::optional<QString> categoryId;
    double rating;
    std::optional<QString> added;
    QByteArray payload;
};

class Reference
{
public:
    Reference(QString path, const ReferenceTable &table)
        : m_path(std::move(path))
        , m_table(table)
    {
        // Creates the file when absent; a failed open throws.
        if (sqlite3_open(QFile::encodeName(m_path).constData(), &m_connection) != SQLITE_OK)
            throw std::runtime_error("reference open");
    }
    ~Reference() { sqlite3_close_v2(m_connection); }

    void write(const QList<ReferenceRow> &rows)
    {
        // Creating the table throws if it already exists, so each Reference file is written once;
        // callers use a fresh path per seed.
        exec(m_table.createTable);
        // All rows go in one transaction.
        exec("BEGIN");
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_connection, m_table.insert, -1, &statement, nullptr);
        for (const ReferenceRow &row : rows) {
            // The one statement is reused for every row; reset and clear come before its fields
            // are bound again.
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            int k = 1;
            if (row.rowKey)
                bind(statement, k++, *row.rowKey);
            bind(statement, k++, row.id);
            sqlite3_bind_int64(statement, k++, row.streamId);
            sqlite3_bind_int64(statement, k++, row.position);
            bind(statement, k++, row.name);
            // Folded with the store's own function, so both sides compare the same folded names
            // and a mismatch points at layout or queries rather than at folding.
            bind(statement, k++, SQLiteIndexDatabase::normalizedIndexName(row.name));
            bind(statement, k++, row.categoryId);
            sqlite3_bind_double(statement, k++, row.rating);
            bind(statement, k++, row.added);
            sqlite3_bind_blob(
                statement, k++, row.payload.constData(), int(row.payload.size()), SQLITE_TRANSIENT);
            // Any step not ending in SQLITE_DONE throws with the connection's message.
            if (sqlite3_step(statement) != SQLITE_DONE)
                throw std::runtime_error(sqlite3_errmsg(m_connection));
        }
        sqlite3_finalize(statement);
        exec("COMMIT");
    }

    // The earlier filter: category, then the folded search as a LIKE
    // pattern (the random searches hold no LIKE wildcards).
    QString where(const std::optional<QString> &categoryId, const QString &search, QStringList &bindings,
        bool categoryRequired = false) const
    {
        QStringList conditions;
        if (categoryRequired)
            conditions.append(u"category_id IS NOT NULL"_s);
        // An empty category string filters nothing, like none; category "10" with search "Kara"
        // gives " WHERE category_id = ? AND normalized_name LIKE ?" bound to "10" and "%" + folded
        // + "%".
        if (categoryId && !categoryId->isEmpty()) {
            conditions.append(u"category_id = ?"_s);
            bindings.append(*categoryId);
        }
        const QString folded = SQLiteIndexDatabase::normalizedIndexName(search);
        // A search that folds to empty adds no condition and matches all rows.
        if (!folded.isEmpty()) {
            conditions.append(u"normalized_name LIKE ?"_s);
            bindings.append(u'%' + folded + u'%');
        }
        return conditions.isEmpty() ? QString() : u" WHERE "_s + conditions.join(u" AND "_s);
    }

    qint64 count(const std::optional<QString> &categoryId, const QString &search) const
    {
        QStringList bindings;
        // DISTINCT stream_id makes records that share a stream id count once.
        const QString sql = u"SELECT COUNT(DISTINCT stream_id) FROM "_s + QLatin1StringView(m_table.table)
            + where(categoryId, search, bindings);
        const QList<QStringList> rows = query(sql, bindings, {});
        return rows.value(0).value(0).toLongLong();
    }

    QHash<QString, qint64> categoryCounts(const QString &search) const
    {
        QStringList bindings;
        // categoryRequired drops rows without a category, so the hash holds only named categories.
        const QString sql = u"SELECT category_id, COUNT(DISTINCT stream_id) FROM "_s
            + QLatin1StringView(m_table.table) + where(std::nullopt, search, bindings, true)
            + u" GROUP BY category_id"_s;
        QHash<QString, qint64> counts;
        for (const QStringList &row : query(sql, bindings, {}))
            counts.insert(row.at(0), row.at(1).toLongLong());
        return counts;
    }

    // The ids of a page's records (row by row: the first rowid of each
    // stream id among the matching rows).
    QStringList page(const std::optional<QString> &categoryId, const QString &search, int sort, qint64 limit,
        qint64 offset) const
    {
        QStringList bindings;
        const QString filter = where(categoryId, search, bindings);
        const QString table = QLatin1StringView(m_table.table);
        QString sql;
        // With no filter, each stream id's row is the one with no lower rowid for that stream id.
        if (filter.isEmpty()) {
            sql = u"SELECT m.rowid FROM "_s + table + u" AS m WHERE NOT EXISTS (SELECT 1 FROM "_s + table
                + u" AS o WHERE o.stream_id = m.stream_id AND o.rowid < m.rowid) ORDER BY "_s
                + orderText(sort, u"m.rowid"_s);
        } else {
            // The filter text holds only these two column names, so a textual replace is enough to
            // prefix them with the alias m.
            QString prefixed = filter;
            prefixed.replace(u"category_id"_s, u"m.category_id"_s)
                .replace(u"normalized_name"_s, u"m.normalized_name"_s);
            // Grouping keeps each stream id's first matching row, which may be a later row when
            // its first row does not match; with a single MIN() aggregate SQLite takes the bare
            // columns in the ORDER BY from that same row.
            sql = u"SELECT MIN(m.rowid) AS first FROM "_s + table + u" AS m"_s + prefixed
                + u" GROUP BY m.stream_id ORDER BY "_s + orderText(sort, u"first"_s);
        }
        // LIMIT and OFFSET take the last two placeholders because query binds texts first and
        // integers after them.
        sql += u" LIMIT ? OFFSET ?"_s;
        QStringList ids;
        for (const QStringList &row : query(sql, bindings, { limit, offset }))
            ids.append(
                query(u"SELECT id FROM "_s + table + u" WHERE rowid = ?"_s, {}, { row.at(0).toLongLong() })
                    .value(0)
                    .value(0));
        return ids;
    }

    // The ids of the records of stream ids (a stream id's first row; ids
    // without a row skipped, repeated ids repeated).
    QStringList byStreamIds(const QList<qint64> &streamIds) const
    {
        QStringList ids;
        for (const qint64 streamId : streamIds) {
            // A stream id's first row by rowid; an unknown stream id adds nothing, and a repeated
            // one is read again.
            const QList<QStringList> rows = query(u"SELECT id FROM "_s + QLatin1StringView(m_table.table)
                    + u" WHERE stream_id = ? ORDER BY rowid LIMIT 1"_s,
                {}, { streamId });
            if (!rows.isEmpty())
                ids.append(rows.at(0).at(0));
        }
        return ids;
    }

private:
    // The numbers are the same ones the tests cast to the store's sort enum; each order breaks
    // ties by the first rowid ascending.
    static QString orderText(int sort, const QString &first)
    {
        switch (sort) {
        case 1:
            // A missing "added" sorts as empty text, so it comes last in descending order.
            return u"COALESCE(m.added, '') DESC, "_s + first + u" ASC"_s;
        case 2:
            return u"m.rating DESC, "_s + first + u" ASC"_s;
        case 3:
            return u"m.rating ASC, "_s + first + u" ASC"_s;
        case 4:
            return u"m.name COLLATE NOCASE ASC, "_s + first + u" ASC"_s;
        default:
            return first + u" ASC"_s;
        }
    }

    // nullopt binds NULL; text is copied with SQLITE_TRANSIENT because the UTF-8 buffer dies when
    // bind returns.
    static void bind(sqlite3_stmt *statement, int k, const std::optional<QString> &text)
    {
        if (!text) {
            sqlite3_bind_null(statement, k);
            return;
        }
        const QByteArray utf8 = text->toUtf8();
        sqlite3_bind_text(statement, k, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }

    void exec(const char *sql) const
    {
        if (sqlite3_exec(m_connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_connection));
    }

    // Every column comes back as text, integers as decimal strings; texts bind first, then
    // integers, in placeholder order.
    QList<QStringList> query(
        const QString &sql, const QStringList &texts, const QList<qint64> &integers) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_connection, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_connection));
        int k = 1;
        for (const QString &text : texts)
            bind(statement, k++, text);
        for (const qint64 value : integers)
            sqlite3_bind_int64(statement, k++, value);
        QList<QStringList> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c)
                row.append(
                    QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, c))));
            rows.append(row);
        }
        sqlite3_finalize(statement);
        return rows;
    }

    QString m_path;
    ReferenceTable m_table;
    sqlite3 *m_connection = nullptr;
};

// ---- Random catalogues: few words, so that searches, names, ratings and
// dates tie often; repeated ids and stream ids; names that differ only in
// case or accents; short names.

const QStringList kWords { u"Kara"_s, u"kara"_s, u"KARA"_s, u"Kâra"_s, u"Sevda"_s, u"İstanbul"_s,
    u"ıstanbul"_s, u"Gece"_s, u"Çılgın"_s, u"Aşk"_s, u"dark"_s, u"Dark"_s, u"River"_s, u"Éléphant"_s,
    u"elephant"_s, u"a"_s, u"Ab"_s, u"the"_s, u"The"_s, u"Straße"_s, u"strasse"_s, u"9"_s, u"2019"_s,
    u"(2019)"_s, u"TR:"_s, u"-"_s };

// One to three words, joined by two spaces one time in five, so searches meet doubled spaces.
QString randomName(QRandomGenerator &random)
{
    QStringList words;
    for (int i = 1 + random.bounded(3); i > 0; --i)
        words.append(kWords.at(random.bounded(int(kWords.size()))));
    return words.join(random.bounded(5) == 0 ? u"  "_s : u" "_s);
}

// No category one time in eight, otherwise "10" to "15".
std::optional<QString> randomCategory(QRandomGenerator &random)
{
    if (random.bounded(8) == 0)
        return std::nullopt;
    return QString::number(10 + random.bounded(6));
}

QList<Movie> randomMovies(QRandomGenerator &random, int count)
{
    QList<Movie> movies;
    for (int i = 0; i < count; ++i) {
        Movie m;
        // One record in twelve repeats an earlier id, and one in eight repeats an earlier stream
        // id.
        m.id = random.bounded(12) == 0 && i > 0 ? movies.at(random.bounded(i)).id : u"m%1"_s.arg(i);
        m.num = i + 1;
        m.name = randomName(random);
        m.streamType = u"movie"_s;
        m.streamId = random.bounded(8) == 0 && i > 0 ? movies.at(random.bounded(i)).streamId : 1000 + i;
        m.categoryId = randomCategory(random);
        if (random.bounded(5) != 0)
            m.rating5based = random.bounded(6) * 0.5;
        if (random.bounded(4) != 0)
            m.added = QString::number(random.bounded(5) * 250 + 999);
        movies.append(m);
    }
    return movies;
}

// Films whose sort keys sit at the edges of how pages are ordered: names
// alike in their first eight bytes and apart after them (in case only, or
// in length), texts with bytes above 0x7F, negative ratings, both zeros,
// tiny and huge ratings, "added" texts of different lengths.
QList<Movie> edgeMovies(QRandomGenerator &random, int count)
{
    const QStringList names { u"Abcdefgh Zeta"_s, u"abcdefgh zeta"_s, u"ABCDEFGH alpha"_s, u"abcdefghi"_s,
        u"abcdefgh"_s, u"Äbcdefgh"_s, u"Zed"_s, u"abcdefgh\tx"_s, u"TR: Kara Sevda 2"_s, u"TR: Kara Sevda"_s,
        u"tr: kara sevda 10"_s, u"ab"_s };
    const QList<std::optional<double>> ratings { -2.5, -0.0, 0.0, 1e-300, -1e300, 1e300, 4.5, std::nullopt };
    const QList<std::optional<QString>> added { u""_s, u"1700000000"_s, u"17000000001"_s, u"1700000000x"_s,
        u"Ä"_s, u"Z"_s, u"aaaaaaaab"_s, u"aaaaaaaaa"_s, u"999"_s, std::nullopt };
    QList<Movie> movies;
    for (int i = 0; i < count; ++i) {
        Movie m;
        m.id = u"e%1"_s.arg(i);
        m.num = i + 1;
        m.name = names.at(random.bounded(int(names.size())));
        m.streamType = u"movie"_s;
        // Ids stay unique here; one record in ten shares an earlier stream id.
        m.streamId = random.bounded(10) == 0 && i > 0 ? movies.at(random.bounded(i)).streamId : 5000 + i;
        m.categoryId = randomCategory(random);
        m.rating5based = ratings.at(random.bounded(int(ratings.size())));
        m.added = added.at(random.bounded(int(added.size())));
        movies.append(m);
    }
    return movies;
}

QList<Series> randomSeries(QRandomGenerator &random, int count)
{
    QList<Series> series;
    for (int i = 0; i < count; ++i) {
        Series s;
        s.id = random.bounded(12) == 0 && i > 0 ? series.at(random.bounded(i)).id : u"s%1"_s.arg(i);
        s.num = i + 1;
        s.name = randomName(random);
        s.streamType = u"series"_s;
        s.streamId = random.bounded(8) == 0 && i > 0 ? series.at(random.bounded(i)).streamId : 1000 + i;
        s.categoryId = randomCategory(random);
        // Half the series get 0 to 3 extra category ids in 10 to 15.
        if (random.bounded(2) == 0) {
            QList<qint64> ids;
            for (int k = random.bounded(4); k > 0; --k)
                ids.append(10 + random.bounded(6));
            s.categoryIds = ids;
        }
        if (random.bounded(5) != 0)
            s.rating5based = random.bounded(6) * 0.5;
        // "added" for a third, otherwise "lastModified" for half the rest, so about a third have
        // neither.
        if (random.bounded(3) == 0)
            s.added = QString::number(random.bounded(5) * 250 + 999);
        else if (random.bounded(2) == 0)
            s.lastModified = QString::number(random.bounded(5) * 250 + 999);
        series.append(s);
    }
    return series;
}

QList<ReferenceRow> referenceRows(const QList<Movie> &movies)
{
    QList<ReferenceRow> rows;
    for (qsizetype i = 0; i < movies.size(); ++i) {
        const Movie &m = movies.at(i);
        // Position is the list index and a missing rating is written as 0.0, matching the column's
        // default.
        rows.append({ std::nullopt, m.id, m.streamId, i, m.name, m.categoryId, m.rating5based.value_or(0.0),
            m.added, QJsonDocument(m.toJson()).toJson(QJsonDocument::Compact) });
    }
    return rows;
}

QList<ReferenceRow> referenceRows(const QList<Series> &series)
{
    QList<ReferenceRow> rows;
    for (qsizetype i = 0; i < series.size(); ++i) {
        const Series &s = series.at(i);
        const QByteArray payload = QJsonDocument(s.toJson()).toJson(QJsonDocument::Compact);
        // A series without "added" is dated by its lastModified.
        const std::optional<QString> added = s.added ? s.added : s.lastModified;
        const QStringList memberships = SeriesIndexStore::categoryMemberships(s);
        for (const QString &categoryId : memberships)
            rows.append({ s.id + u':' + categoryId, s.id, s.streamId, i, s.name, categoryId,
                s.rating5based.value_or(0.0), added, payload });
        // A series with no membership still gets one row, keyed "id:_" with no category.
        if (memberships.isEmpty())
            rows.append({ s.id + u":_"_s, s.id, s.streamId, i, s.name, std::nullopt,
                s.rating5based.value_or(0.0), added, payload });
    }
    return rows;
}

// Searches: pieces of the names (1 to 7 letters, from any point), whole
// words in other cases and accents, and texts no name holds.
QStringList randomSearches(QRandomGenerator &random, const QStringList &names)
{
    QStringList searches { QString(), u"  "_s, u"zzz"_s, u"kara sevda gece"_s, u"İSTANBUL"_s, u"STRASSE"_s,
        u"a"_s, u"ab"_s, u" dark "_s, u"9"_s };
    for (int i = 0; i < 24; ++i) {
        const QString folded
            = SQLiteIndexDatabase::normalizedIndexName(names.at(random.bounded(int(names.size()))));
        // Names that fold to empty are skipped, so fewer than 24 pieces may be added; mid cuts a
        // piece short at the name's end.
        if (folded.isEmpty())
            continue;
        const int start = random.bounded(int(folded.size()));
        searches.append(folded.mid(start, 1 + random.bounded(7)));
    }
    return searches;
}

template<typename Record> QStringList idsOf(const QList<Record> &records)
{
    QStringList ids;
    for (const Record &record : records)
        ids.append(record.id);
    return ids;
}

template<typename Store, typename Sort, typename Record>
void expectSameAsReference(
    const Store &store, const Reference &reference, const QList<Record> &catalogue, QRandomGenerator &random)
{
    QStringList names;
    for (const Record &record : catalogue)
        names.append(record.name);
    // "99" belongs to no record, and the empty string must act like no category.
    const QList<std::optional<QString>> categories { std::nullopt, QString(), u"10"_s, u"13"_s, u"99"_s };
    for (const QString &search : randomSearches(random, names)) {
        SCOPED_TRACE("search \"" + search.toStdString() + '"');
        ASSERT_EQ(store.categoryCounts(search), reference.categoryCounts(search));
        for (const std::optional<QString> &category : categories) {
            SCOPED_TRACE("category " + category.value_or(u"(none)"_s).toStdString());
            ASSERT_EQ(store.count(category, search), reference.count(category, search));
            for (int sort = 0; sort < 5; ++sort) {
                SCOPED_TRACE("sort " + std::to_string(sort));
                // Offset 0 one time in four, otherwise 0 to 59; limit 1000 one time in three,
                // otherwise 1 to 25.
                const qint64 offset = random.bounded(4) == 0 ? 0 : random.bounded(60);
                const qint64 limit = random.bounded(3) == 0 ? 1000 : 1 + random.bounded(25);
                // Pages are compared as lists of ids, so order and duplicates both count.
                ASSERT_EQ(idsOf(store.fetchPage(category, search, Sort(sort), limit, offset)),
                    reference.page(category, search, sort, limit, offset));
            }
        }
    }
}

// Stream ids to read by: ones the catalogue has (shared by several records
// or not), repeats, and ones it does not have (below, between and above).
QList<qint64> randomStreamIds(QRandomGenerator &random, const QList<qint64> &known)
{
    // -1, 0, 999 and the largest value are never stream ids, since catalogue stream ids start at
    // 1000.
    QList<qint64> streamIds { -1, 0, 999, std::numeric_limits<qint64>::max() };
    for (int i = 0; i < 40; ++i)
        streamIds.append(random.bounded(5) == 0 ? 1000 + random.bounded(600)
                                                : known.at(random.bounded(int(known.size()))));
    // Repeats the first random entry, so a stream id read twice is checked.
    streamIds.append(streamIds.at(4));
    return streamIds;
}

class IndexStoreDifferentialTest : public ::testing::Test
{
protected:
    QString file(const QString &name) const { return directory.path() + u'/' + name; }

    // For each seed: a random catalogue, the reference file written the
    // earlier way, and the store's reads of a file it built (search tables,
    // snapshot) and of the reference file (earlier layout, read with SQL).
    template<typename Store, typename Sort, typename Make>
    void checkAgainstReference(std::initializer_list<quint32> seeds, const ReferenceTable &table,
        const QString &indexFile, Make make)
    {
        for (const quint32 seed : seeds) {
            SCOPED_TRACE("seed " + std::to_string(seed));
            QRandomGenerator random(seed);
            // 150 to 399 records; the same generator then supplies searches and pages, so
            // everything follows from the seed.
            const auto catalogue = make(random, 150 + random.bounded(250));
            const QString referencePath = file(u"reference-%1.sqlite"_s.arg(seed));
            Reference reference(referencePath, table);
            reference.write(referenceRows(catalogue));

            // The built file sits in its own folder per seed, apart from the reference file.
            const Store built(file(u"built-%1/"_s.arg(seed) + indexFile));
            built.replaceAll(catalogue);
            expectSameAsReference<Store, Sort>(built, reference, catalogue, random);
            // The second pass has the store read the reference file written in the earlier layout.
            expectSameAsReference<Store, Sort>(Store(referencePath), reference, catalogue, random);
        }
    }

    QTemporaryDir directory;
};

} // namespace

// Reads by stream id give each stream id's first row, from a built file
// (its sorted stream ids), from a file built before those columns (its
// index on stream_id) and from a file in the earlier layout.
TEST_F(IndexStoreDifferentialTest, ReadsByStreamIdMatchTheEarlierReads)
{
    // A generic lambda with an explicit template parameter, called through operator() with the
    // store type.
    const auto check = [&]<typename Store>(const auto &catalogue, const ReferenceTable &table,
                           const QString &indexFile, const char *prefix, quint32 seed) {
        SCOPED_TRACE(indexFile.toStdString() + " seed " + std::to_string(seed));
        QRandomGenerator random(seed);
        const QString referencePath = file(u"reference-%1.sqlite"_s.arg(seed));
        Reference reference(referencePath, table);
        reference.write(referenceRows(catalogue));
        const Store built(file(u"built-%1/"_s.arg(seed) + indexFile));
        built.replaceAll(catalogue);

        QList<qint64> known;
        for (const auto &record : catalogue)
            known.append(record.streamId);
        const QList<qint64> streamIds = randomStreamIds(random, known);
        const QStringList expected = reference.byStreamIds(streamIds);
        // More than 30 of the 45 stream ids must resolve, so the comparison covers real rows.
        ASSERT_GT(expected.size(), 30);
        EXPECT_EQ(idsOf(built.fetchByStreamIds(streamIds)), expected);
        EXPECT_EQ(idsOf(Store(referencePath).fetchByStreamIds(streamIds)), expected);

        // The same file as an earlier build wrote it: search tables without
        // the stream columns, and an index on stream_id.
        built.database().withConnection([&](sqlite3 *connection) {
            // Removes the search table's stream-id entries and adds an index on stream_id, as a
            // file from an earlier build has them.
            SQLiteIndexDatabase::execute(("DELETE FROM " + IndexSearchLayout::tableName(prefix, "column")
                                             + " WHERE id >= "
                                             + QByteArray::number(IndexSearchLayout::entryStreamIds))
                                             .constData(),
                connection);
            SQLiteIndexDatabase::execute(("CREATE INDEX idx_" + QByteArray(prefix) + "_stream ON "
                                             + QByteArray(table.table) + "(stream_id)")
                                             .constData(),
                connection);
            return 0;
        });
        EXPECT_EQ(idsOf(built.fetchByStreamIds(streamIds)), expected);
        // Counts are unchanged by the missing stream columns.
        EXPECT_EQ(built.count(std::nullopt, QString()), reference.count(std::nullopt, QString()));
    };
    for (const quint32 seed : { 7u, 8u }) {
        // The catalogue is drawn from this generator; check seeds its own generator anew for the
        // stream ids.
        QRandomGenerator random(seed);
        check.operator()<MovieIndexStore>(
            randomMovies(random, 300), kMovieTable, u"movie_index.sqlite"_s, "movie", seed);
    }
    for (const quint32 seed : { 9u, 10u }) {
        QRandomGenerator random(seed);
        check.operator()<SeriesIndexStore>(
            randomSeries(random, 300), kSeriesTable, u"series_index.sqlite"_s, "series", seed);
    }
}

TEST_F(IndexStoreDifferentialTest, FilmReadsMatchTheEarlierReadsOnRandomCatalogues)
{
    checkAgainstReference<MovieIndexStore, MovieQuerySort>(
        { 1u, 2u }, kMovieTable, u"movie_index.sqlite"_s, randomMovies);
}

TEST_F(IndexStoreDifferentialTest, FilmPagesMatchTheEarlierReadsAtTheEdgesOfTheirSortKeys)
{
    checkAgainstReference<MovieIndexStore, MovieQuerySort>(
        { 3u, 4u }, kMovieTable, u"movie_index.sqlite"_s, edgeMovies);
}

TEST_F(IndexStoreDifferentialTest, SeriesReadsMatchTheEarlierReadsOnRandomCatalogues)
{
    checkAgainstReference<SeriesIndexStore, SeriesQuerySort>(
        { 5u, 6u }, kSeriesTable, u"series_index.sqlite"_s, randomSeries);
}
