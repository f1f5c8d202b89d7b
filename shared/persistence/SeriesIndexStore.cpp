/*
 * Keeps a playlist's series in an SQLite table with one row per series and category membership.
 * kSchema describes two forms of that table: a live one with a row_key primary key and covering
 * indexes, and a built-file one with neither. kInsert writes one row, and kQueries, the shared
 * grouped-query helper, carries out the bulk replace. replaceAll describes each series once as an
 * EntryRow, storing its strings in the row and referring to them by handle, with one (key,
 * category) pair per membership. A binding callback then turns pair k of that row into kInsert's
 * ten parameters, with the series' compact JSON as the payload.
 */
#include "shared/persistence/SeriesIndexStore.h"

#include "shared/persistence/SQLiteIndexDatabaseGroupedQueries.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The table puts no UNIQUE constraint on id: one series appears once per category it is filed
// under, and only row_key (id plus category) is unique in the live form.
const SQLiteIndexDatabase::Schema kSchema {
    "series_index",
    "CREATE TABLE IF NOT EXISTS series_index (\n"
    "    row_key TEXT PRIMARY KEY,\n"
    "    id TEXT NOT NULL,\n"
    "    stream_id INTEGER NOT NULL,\n"
    "    position INTEGER NOT NULL,\n"
    "    name TEXT NOT NULL,\n"
    "    normalized_name TEXT NOT NULL,\n"
    "    category_id TEXT,\n"
    "    rating REAL NOT NULL DEFAULT 0,\n"
    "    added TEXT,\n"
    "    payload BLOB NOT NULL\n"
    ")",
    {
        // Category filters, counts and sorts within a category read this
        // index alone (it holds every column they need).
        "CREATE INDEX IF NOT EXISTS idx_series_category ON series_index(category_id, stream_id, rating, "
        "added, name)",
        // Searches scan this narrow index instead of the table.
        "CREATE INDEX IF NOT EXISTS idx_series_normalized_name ON series_index(normalized_name, category_id, "
        "stream_id)",
        "CREATE INDEX IF NOT EXISTS idx_series_stream ON series_index(stream_id)",
        "CREATE INDEX IF NOT EXISTS idx_series_rating ON series_index(rating)",
        // The newest-first order, with rows without a date last.
        "CREATE INDEX IF NOT EXISTS idx_series_added ON series_index(COALESCE(added, '') DESC)",
        "CREATE INDEX IF NOT EXISTS idx_series_rating_desc ON series_index(rating DESC)",
        "CREATE INDEX IF NOT EXISTS idx_series_name ON series_index(name COLLATE NOCASE)",
    },
    // A built file answers searches, counts, pages and the reads by
    // stream id from its search tables: its table has no index.
    std::vector<const char *> {},
    // A built file holds each key once (the build keeps the last row of a
    // key), so its table needs no index on the key.
    "CREATE TABLE series_index (\n"
    "    row_key TEXT NOT NULL,\n"
    "    id TEXT NOT NULL,\n"
    "    stream_id INTEGER NOT NULL,\n"
    "    position INTEGER NOT NULL,\n"
    "    name TEXT NOT NULL,\n"
    "    normalized_name TEXT NOT NULL,\n"
    "    category_id TEXT,\n"
    "    rating REAL NOT NULL DEFAULT 0,\n"
    "    added TEXT,\n"
    "    payload BLOB NOT NULL\n"
    ")",
};

// On the live table, the OR REPLACE acts on the row_key primary key. A later series with the same
// id and membership therefore overwrites the earlier row instead of failing the whole replace.
const char *const kInsert
    = "INSERT OR REPLACE INTO series_index\n"
      "(row_key, id, stream_id, position, name, normalized_name, category_id, rating, added, payload)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

using Queries = SQLiteIndexDatabaseGroupedQueries<Series, SeriesQuerySort>;
// The first two arguments repeat kSchema's table name and the "idx_series" prefix that every index
// name in kSchema starts with.
const Queries kQueries("series_index", "idx_series", "series");

} // namespace

// The open-failure text, schema and query helper are handed to the base class; reads and replaces
// then share one connection setup.
SeriesIndexStore::SeriesIndexStore(QString databaseURL)
    : GroupedIndexStore(std::move(databaseURL), u"Series index açılamadı"_s, kSchema, kQueries)
{ }

QStringList SeriesIndexStore::categoryMemberships(const Series &series)
{
    // Ids are collected as text so that the string categoryId and the numeric categoryIds can be
    // merged and compared in one list.
    QStringList ids;
    // A present but empty categoryId counts as no category, so "" never becomes a membership or a
    // row key suffix.
    if (series.categoryId && !series.categoryId->isEmpty())
        ids.append(*series.categoryId);
    if (series.categoryIds) {
        // Each number becomes decimal text. For example, categoryId "7" together with categoryIds
        // {7, 12} collects "7", "7", "12" before deduplication.
        for (const qint64 id : *series.categoryIds)
            ids.append(QString::number(id));
    }
    // std::unique removes only adjacent duplicates, so the sort must come first. Continuing the
    // example, {"7","7","12"} sorts to {"12","7","7"} and then shrinks to {"12","7"}.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void SeriesIndexStore::replaceAll(const QList<Series> &series) const
{
    // One row per membership, keyed "<id>:<category id>" ("<id>:_" without one).
    kQueries.replaceAll(
        m_database, kSchema, kInsert, series.size(),
        [&](qsizetype i, Queries::EntryRow &row) {
            // This callback describes series i, for i below series.size(). append stores a string
            // in the row and returns a handle, which text() and optionalText() later read back.
            const Series &item = series.at(i);
            row.id = row.append(item.id);
            row.streamId = item.streamId;
            // The list index is stored as the position, so readers can restore the order of the
            // saved catalogue.
            row.position = i;
            row.name = row.append(item.name);
            // The folded form of the name goes into normalized_name, the leading column of the
            // index that searches scan.
            row.normalizedName = row.appendFolded(item.name);
            // The memberships are computed once per series. Every membership row shares the id,
            // name, rating and added fields set here.
            const QStringList memberships = categoryMemberships(item);
            for (const QString &categoryId : memberships) {
                const QByteArray category = categoryId.toUtf8();
                // The key is the id as stored in the row, a ':' and the category bytes. For
                // example, id "42" filed under "12" and "7" gives the keys "42:12" and "42:7".
                const auto key = row.append(QByteArrayView(row.text(row.id).toByteArray() + ':' + category));
                // Each pair holds the handle of the key and the handle of the category text that
                // goes into category_id.
                row.rows.append({ key, row.append(QByteArrayView(category)) });
            }
            // A series with no category still gets exactly one row, keyed "<id>:_". Its category
            // handle is left empty, so the "_" appears only in the key.
            if (memberships.isEmpty())
                row.rows.append({ row.append(QByteArrayView(row.text(row.id).toByteArray() + ":_")), {} });
            // A missing rating is stored as 0.0, the same value as the column default, so unrated
            // series sort together at the bottom of rating order.
            row.rating = item.rating5based.value_or(0.0);
            // When the series has no added date, its lastModified value is stored instead.
            row.added = row.append(item.added ? item.added : item.lastModified);
        },
        [&](qsizetype i) { return series.at(i).toCompactJson(); },
        [](sqlite3_stmt *statement, const Queries::EntryRow &row, qsizetype k, const QByteArray &payload) {
            // The binder receives k, an index into row.rows, together with the payload from the
            // second callback. Only the key and category differ between the rows of one series.
            const auto &[rowKey, categoryId] = row.rows[k];
            // Parameter numbers follow kInsert's column list: row_key, id, stream_id, position,
            // name, normalized_name, category_id, rating, added, payload.
            SQLiteIndexDatabase::bindUtf8(statement, 1, row.text(rowKey));
            SQLiteIndexDatabase::bindUtf8(statement, 2, row.text(row.id));
            sqlite3_bind_int64(statement, 3, row.streamId);
            sqlite3_bind_int64(statement, 4, row.position);
            SQLiteIndexDatabase::bindUtf8(statement, 5, row.text(row.name));
            SQLiteIndexDatabase::bindUtf8(statement, 6, row.text(row.normalizedName));
            // The category goes through optionalText because the membership-less row carries an
            // empty category handle.
            SQLiteIndexDatabase::bindUtf8(statement, 7, row.optionalText(categoryId));
            sqlite3_bind_double(statement, 8, row.rating);
            // added is optional like category_id; the column has no NOT NULL constraint.
            SQLiteIndexDatabase::bindUtf8(statement, 9, row.optionalText(row.added));
            SQLiteIndexDatabase::bindBlob(statement, 10, payload);
        });
}
