#include "shared/persistence/MovieIndexStore.h"

#include "shared/persistence/SQLiteIndexDatabaseGroupedQueries.h"

using namespace Qt::StringLiterals;

namespace {

const SQLiteIndexDatabase::Schema kSchema {
    "movie_index",
    "CREATE TABLE IF NOT EXISTS movie_index (\n"
    "    id TEXT PRIMARY KEY,\n"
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
        "CREATE INDEX IF NOT EXISTS idx_movie_category ON movie_index(category_id, stream_id, rating, added, "
        "name)",
        // Searches scan this narrow index instead of the table.
        "CREATE INDEX IF NOT EXISTS idx_movie_normalized_name ON movie_index(normalized_name, category_id, "
        "stream_id)",
        "CREATE INDEX IF NOT EXISTS idx_movie_stream ON movie_index(stream_id)",
        "CREATE INDEX IF NOT EXISTS idx_movie_rating ON movie_index(rating)",
        // The newest-first order, with rows without a date last.
        "CREATE INDEX IF NOT EXISTS idx_movie_added ON movie_index(COALESCE(added, '') DESC)",
        "CREATE INDEX IF NOT EXISTS idx_movie_rating_desc ON movie_index(rating DESC)",
        "CREATE INDEX IF NOT EXISTS idx_movie_name ON movie_index(name COLLATE NOCASE)",
    },
    // A built file answers searches, counts, pages and the reads by
    // stream id from its search tables: its table has no index.
    std::vector<const char *> {},
    // A built file holds each key once (the build keeps the last row of a
    // key), so its table needs no index on the key.
    "CREATE TABLE movie_index (\n"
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

const char *const kInsert
    = "INSERT OR REPLACE INTO movie_index\n"
      "(id, stream_id, position, name, normalized_name, category_id, rating, added, payload)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

using Queries = SQLiteIndexDatabaseGroupedQueries<Movie, MovieQuerySort>;
const Queries kQueries("movie_index", "idx_movie", "movie");

} // namespace

MovieIndexStore::MovieIndexStore(QString databaseURL)
    : GroupedIndexStore(std::move(databaseURL), u"Movie index açılamadı"_s, kSchema, kQueries)
{ }

void MovieIndexStore::replaceAll(const QList<Movie> &movies) const
{
    kQueries.replaceAll(
        m_database, kSchema, kInsert, movies.size(),
        [&](qsizetype i, Queries::EntryRow &row) {
            const Movie &movie = movies.at(i);
            row.id = row.append(movie.id);
            row.streamId = movie.streamId;
            row.position = i;
            row.name = row.append(movie.name);
            row.normalizedName = row.appendFolded(movie.name);
            row.rows.append({ row.id, row.append(movie.categoryId) });
            row.rating = movie.rating5based.value_or(0.0);
            row.added = row.append(movie.added);
        },
        [&](qsizetype i) { return movies.at(i).toCompactJson(); },
        [](sqlite3_stmt *statement, const Queries::EntryRow &row, qsizetype k, const QByteArray &payload) {
            SQLiteIndexDatabase::bindUtf8(statement, 1, row.text(row.id));
            sqlite3_bind_int64(statement, 2, row.streamId);
            sqlite3_bind_int64(statement, 3, row.position);
            SQLiteIndexDatabase::bindUtf8(statement, 4, row.text(row.name));
            SQLiteIndexDatabase::bindUtf8(statement, 5, row.text(row.normalizedName));
            SQLiteIndexDatabase::bindUtf8(statement, 6, row.optionalText(row.rows[k].categoryId));
            sqlite3_bind_double(statement, 7, row.rating);
            SQLiteIndexDatabase::bindUtf8(statement, 8, row.optionalText(row.added));
            SQLiteIndexDatabase::bindBlob(statement, 9, payload);
        });
}
