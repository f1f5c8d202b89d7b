#pragma once

#include "shared/model/JsonReader.h"
#include "shared/model/ZumliError.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

// One value for a "?" parameter of an index query: a text (bound as UTF-8,
// copied by SQLite at once) or a 64-bit integer.
class SQLiteIndexBinding
{
public:
    static SQLiteIndexBinding text(QString value) { return SQLiteIndexBinding(std::move(value)); }
    static SQLiteIndexBinding integer(qint64 value) { return SQLiteIndexBinding(value); }

    bool isText() const { return std::holds_alternative<QString>(m_value); }
    const QString &textValue() const { return std::get<QString>(m_value); }
    qint64 intValue() const { return std::get<qint64>(m_value); }

private:
    explicit SQLiteIndexBinding(QString value)
        : m_value(std::move(value))
    { }
    explicit SQLiteIndexBinding(qint64 value)
        : m_value(value)
    { }

    std::variant<QString, qint64> m_value;
};

// Access to one index database file: a connection per operation, its
// statements, and the rules the channel, film and series index stores share
// (name folding, search pattern, reading rows and counts).
//
// Every connection is opened in WAL mode with a busy timeout, so readers go
// on reading the last committed index while a rebuild writes the next one in
// a single transaction, and a call that meets a lock waits for it instead of
// failing at once. Any step result other than a row or the end of the rows
// is an error: a read never returns a short page, a zero count or "no data"
// because the file was busy.
//
// The wrapper is an immutable value; nothing is kept between calls.
class SQLiteIndexDatabase
{
public:
    // The error of every index database operation; `message()` is the text
    // shown to the user (the store's open-failure text, or SQLite's own).
    class StoreError : public ZumliError
    {
    public:
        explicit StoreError(QString message)
            : ZumliError(std::move(message))
        { }
    };

    // A prepared statement, finalized when it goes out of scope (before its
    // connection is closed, on every path).
    class Statement
    {
    public:
        explicit Statement(sqlite3_stmt *statement = nullptr)
            : m_statement(statement)
        { }
        ~Statement() { sqlite3_finalize(m_statement); }
        Statement(Statement &&other) noexcept
            : m_statement(std::exchange(other.m_statement, nullptr))
        { }
        Statement &operator=(Statement &&other) noexcept
        {
            if (this != &other) {
                sqlite3_finalize(m_statement);
                m_statement = std::exchange(other.m_statement, nullptr);
            }
            return *this;
        }
        Statement(const Statement &) = delete;
        Statement &operator=(const Statement &) = delete;

        sqlite3_stmt *get() const { return m_statement; }
        operator sqlite3_stmt *() const { return m_statement; }

    private:
        sqlite3_stmt *m_statement;
    };

    // How long a call waits for a lock held by another connection; a bulk
    // replace may wait longer, for another replace of the same file to end.
    static constexpr int busyTimeoutMilliseconds = 5000;
    static constexpr int replaceBusyTimeoutMilliseconds = 60000;

    SQLiteIndexDatabase(QString databaseURL, QString openErrorMessage);

    // The database file (a local path).
    const QString &databaseURL() const { return m_databaseURL; }
    const QString &openErrorMessage() const { return m_openErrorMessage; }

    // Opens the file (created when missing; its directory must exist), runs
    // `body` with the connection and closes it whether `body` returned or
    // threw. An open failure throws StoreError(openErrorMessage) and runs
    // nothing.
    template<typename Body> auto withConnection(Body &&body) const
    {
        Connection connection(open());
        return body(connection.handle);
    }

    // Creates the directory of the database file with its missing parents.
    // Throws StoreError naming the directory when it cannot be made.
    void createParentDirectory() const;

    // Runs SQL text that returns no rows. Throws StoreError with SQLite's
    // message on failure.
    static void execute(const char *sql, sqlite3 *connection);
    // Compiles SQL text. Throws StoreError with SQLite's message on failure.
    static Statement prepare(const QByteArray &sql, sqlite3 *connection);
    static Statement prepare(const char *sql, sqlite3 *connection);
    // Binds element k to parameter k + 1.
    static void bind(const QList<SQLiteIndexBinding> &bindings, sqlite3_stmt *statement);
    // Binds one text (as UTF-8, copied) to parameter `index` (1-based).
    static void bindText(sqlite3_stmt *statement, int index, const QString &value);
    // The bulk writers' binds, without a copy: the bytes must stay alive and
    // unchanged until the statement has been stepped and reset. A missing
    // text binds NULL.
    static void bindBlob(sqlite3_stmt *statement, int index, const QByteArray &value);
    static void bindUtf8(sqlite3_stmt *statement, int index, const QByteArray &utf8);
    static void bindUtf8(sqlite3_stmt *statement, int index, const std::optional<QByteArray> &utf8);

    // Steps once: true on a row, false at the end of the rows; anything else
    // throws StoreError with SQLite's message.
    static bool step(sqlite3_stmt *statement);
    // Steps a statement that returns no rows (an insert): anything but the
    // end of the rows throws StoreError.
    static void stepDone(sqlite3_stmt *statement);
    // SQLite's message for the connection, or "Bilinmeyen SQLite hatası".
    [[noreturn]] static void throwError(sqlite3 *connection);

    // Reads the file through a memory map on this connection: cheaper for
    // a query that scans a whole index (counts), dearer for one that reads
    // scattered pages (a page of records), whose pages then fault one by one.
    static void mapForScans(sqlite3 *connection);
    // Runs a count query: column 0 of its one row as a 64-bit integer (0 when
    // the query yields no row).
    static qint64 readCount(sqlite3_stmt *statement);
    // Rows of (category id text, count); rows whose id is NULL are skipped,
    // a later row replaces an earlier one with the same id.
    static QHash<QString, qint64> readCategoryCounts(sqlite3_stmt *statement);
    // The payloads of a query whose column 0 is the payload; NULL or empty
    // payloads are skipped.
    static QList<QByteArray> readPayloads(sqlite3_stmt *statement, qsizetype reserve = 0);
    // The payloads of the rows with the given rowids of `table`, in that
    // order; rowids without a row and NULL or empty payloads are skipped.
    static QList<QByteArray> readPayloadsByRowid(
        sqlite3 *connection, const char *table, const QList<qint64> &rowids);
    // Decodes payloads into records (T::fromJson of the JSON object); the
    // first payload that does not decode throws JsonDecodeError.
    template<typename T> static QList<T> decodePayloads(const QList<QByteArray> &payloads)
    {
        QList<T> records;
        records.reserve(payloads.size());
        for (const QByteArray &payload : payloads)
            records.append(T::fromJson(JsonReader::documentObject(payload)));
        return records;
    }
    // Column `column` of every row as a 64-bit integer.
    static QList<qint64> readIntegers(sqlite3_stmt *statement, int column = 0);

    // The table of a store and its indexes, as CREATE ... IF NOT EXISTS
    // statements run in this order on every open.
    struct Schema
    {
        const char *table;
        const char *createTable;
        std::vector<const char *> createIndexes; // "CREATE INDEX IF NOT EXISTS <name> ON ..."
    };
    // Runs the schema statements; the first failure is thrown.
    static void ensureSchema(const Schema &schema, sqlite3 *connection);
    // withConnection, with the schema made sure of before `body` runs.
    template<typename Body> auto withSchema(const Schema &schema, Body &&body) const
    {
        return withConnection([&](sqlite3 *connection) {
            ensureSchema(schema, connection);
            return body(connection);
        });
    }

    // Replaces every row of the schema's table in one immediate
    // transaction: "BEGIN IMMEDIATE TRANSACTION", "DELETE FROM <table>",
    // `insertSql` prepared once and run for each record in list order, then
    // "COMMIT". The secondary indexes are dropped before the rows are
    // written and made again from the new rows before the commit (much
    // faster than updating them row by row). `prepareRow(i)` turns record i
    // into what `insertRow` binds (encoded payload, folded name); it runs on
    // several threads, a chunk ahead of the writer, and may throw.
    // `insertRow` binds and steps the reset, cleared statement (it may
    // write several rows for one record). Any failure finalizes the
    // statement, rolls back and is rethrown: the table and its indexes stay
    // as they were. Readers see the old rows until the commit, then the new.
    template<typename Row>
    static void replaceRows(sqlite3 *connection, const Schema &schema, const char *insertSql,
        qsizetype recordCount, const std::function<Row(qsizetype)> &prepareRow,
        const std::function<void(sqlite3_stmt *, const Row &)> &insertRow);

    // Runs body(i) for i in [begin, end) on the calling thread and the
    // global thread pool; rethrows the error of the lowest failing index.
    static void runInParallel(qsizetype begin, qsizetype end, const std::function<void(qsizetype)> &body);

    // The fixed folding of names and search texts: canonical decomposition,
    // combining marks removed (accents, the dot of a capital İ), the dotless
    // ı read as i, ß as ss, lower-cased without a locale, trimmed of white
    // space and line breaks. The same on every machine, so stored names and
    // search texts always compare.
    static QString normalizedIndexName(const QString &text);
    // The LIKE parameter for a search text: "%" + folded text + "%", or an
    // empty text when the folded text is empty (no search condition).
    static QString searchPattern(const QString &searchText);

private:
    struct Connection
    {
        explicit Connection(sqlite3 *connection)
            : handle(connection)
        { }
        ~Connection() { sqlite3_close_v2(handle); }
        Connection(const Connection &) = delete;
        Connection &operator=(const Connection &) = delete;
        sqlite3 *handle;
    };

    // Runs `background` (when set) on the global thread pool while
    // `foreground` runs here; returns (or rethrows foreground's error) once
    // both have finished.
    static void runWhile(const std::function<void()> &background, const std::function<void()> &foreground);

    // "DROP INDEX IF EXISTS <name>" for a "CREATE INDEX IF NOT EXISTS <name> ON ..." statement.
    static QByteArray dropIndexStatement(const char *createIndex);

    // Opens and configures a connection (busy timeout, WAL journal).
    sqlite3 *open() const;

    QString m_databaseURL;
    QString m_openErrorMessage;
};

template<typename Row>
void SQLiteIndexDatabase::replaceRows(sqlite3 *connection, const Schema &schema, const char *insertSql,
    qsizetype recordCount, const std::function<Row(qsizetype)> &prepareRow,
    const std::function<void(sqlite3_stmt *, const Row &)> &insertRow)
{
    constexpr qsizetype chunkSize = 4096;
    const auto prepareChunk = [&](qsizetype begin) {
        const qsizetype end = std::min(recordCount, begin + chunkSize);
        QList<Row> rows(end - begin);
        runInParallel(begin, end, [&](qsizetype i) { rows[i - begin] = prepareRow(i); });
        return rows;
    };

    // Room for the pages a rebuild touches, so few are written twice, and
    // helper threads for the sorts that make the indexes.
    sqlite3_busy_timeout(connection, replaceBusyTimeoutMilliseconds);
    execute("PRAGMA cache_size = -131072", connection);
    execute("PRAGMA threads = 4", connection);
    execute("BEGIN IMMEDIATE TRANSACTION", connection);
    try {
        for (const char *createIndex : schema.createIndexes)
            execute(dropIndexStatement(createIndex).constData(), connection);
        execute((QByteArray("DELETE FROM ") + schema.table).constData(), connection);
        {
            Statement statement = prepare(insertSql, connection);
            QList<Row> current = prepareChunk(0);
            for (qsizetype start = 0; start < recordCount; start += chunkSize) {
                // The next chunk is encoded while this one is written.
                QList<Row> next;
                std::exception_ptr nextError;
                std::function<void()> prepareNext;
                if (start + chunkSize < recordCount) {
                    prepareNext = [&, begin = start + chunkSize] {
                        try {
                            next = prepareChunk(begin);
                        } catch (...) {
                            nextError = std::current_exception();
                        }
                    };
                }
                runWhile(prepareNext, [&] {
                    for (const Row &row : std::as_const(current)) {
                        sqlite3_reset(statement);
                        sqlite3_clear_bindings(statement);
                        insertRow(statement, row);
                    }
                });
                if (nextError)
                    std::rethrow_exception(nextError);
                current = std::move(next);
            }
        }
        for (const char *createIndex : schema.createIndexes)
            execute(createIndex, connection);
        execute("COMMIT", connection);
    } catch (...) {
        sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    // Copy the new pages from the log into the file here, waiting for
    // readers still on the old rows if need be, so that the copy is not
    // left to whichever short read closes the file last. The rows are
    // committed already: a checkpoint that cannot finish is no failure.
    sqlite3_wal_checkpoint_v2(connection, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
}
