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
// (name folding, search pattern, reading rows and counts, building a file).
//
// A file is never rewritten in place: a rebuild writes a complete new file
// beside it and renames it over the old one, so a reader keeps the file it
// opened (the old rows) and the next reader opens the new one. Connections
// have a busy timeout, so a call that meets a lock waits for it instead of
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
    // `isDamaged()`: the file is not a database or is malformed (SQLite's
    // "corrupt" and "not a database"); only a rebuild from the catalogue
    // repairs it, and replaceAll does (it never reads the old file).
    class StoreError : public ZumliError
    {
    public:
        explicit StoreError(QString message, bool damaged = false)
            : ZumliError(std::move(message))
            , m_damaged(damaged)
        { }
        bool isDamaged() const { return m_damaged; }

    private:
        bool m_damaged;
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
        try {
            Connection connection(open());
            return body(connection.handle);
        } catch (const StoreError &error) {
            if (error.isDamaged())
                noteDamaged();
            throw;
        }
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
    static void bindUtf8(sqlite3_stmt *statement, int index, QByteArrayView utf8);
    static void bindUtf8(sqlite3_stmt *statement, int index, std::optional<QByteArrayView> utf8);

    // Steps once: true on a row, false at the end of the rows; anything else
    // throws StoreError with SQLite's message.
    static bool step(sqlite3_stmt *statement);
    // Steps a statement that returns no rows (an insert): anything but the
    // end of the rows throws StoreError.
    static void stepDone(sqlite3_stmt *statement);
    // SQLite's message for the connection, or "Bilinmeyen SQLite hatası";
    // damaged when SQLite's error is "corrupt" or "not a database".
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
        // The indexes a built file gets when its reads need fewer (none
        // given: createIndexes; an empty list: no index at all).
        std::optional<std::vector<const char *>> builtIndexes = std::nullopt;
        // The table of a built file when it differs from createTable (e.g.
        // without a key index that the build's own de-duplication makes
        // needless); none given: createTable.
        const char *builtTable = nullptr;
    };
    // Runs the schema statements; the first failure is thrown. A file whose
    // user_version is `completeFileVersion` was built whole and is left as
    // it is (a reader never writes to it).
    static constexpr int completeFileVersion = 2;
    static void ensureSchema(const Schema &schema, sqlite3 *connection);
    // withConnection, with the schema made sure of before `body` runs.
    template<typename Body> auto withSchema(const Schema &schema, Body &&body) const
    {
        return withConnection([&](sqlite3 *connection) {
            ensureSchema(schema, connection);
            return body(connection);
        });
    }

    // Builds a new file holding the schema's table with one row set and
    // renames it over the database file; readers see the old file or the
    // new, never a half. The build writes into "<file>.build-<random>"
    // without journal or syncs (a failed build is deleted, never read), in
    // one transaction: `insertSql` prepared once and run for each record in
    // list order, then the indexes, then `finish` (further tables).
    // `prepareRow(i)` turns record i into what `insertRow` binds (encoded
    // payload, folded name); it runs on several threads, a chunk ahead of
    // the writer, and may throw. `insertRow` binds and steps the reset,
    // cleared statement (it may write several rows for one record). Any
    // failure deletes the new file and is rethrown: the old file stays as it
    // was. A damaged old file is replaced like a sound one, and the console
    // says so once.
    template<typename Row>
    void buildFile(const Schema &schema, const char *insertSql, qsizetype recordCount,
        const std::function<Row(qsizetype)> &prepareRow,
        const std::function<void(sqlite3_stmt *, const Row &)> &insertRow,
        const std::function<void(sqlite3 *)> &finish = {}) const;

    // Runs body(i) for i in [begin, end) on the calling thread and the
    // global thread pool, `batch` indexes at a time (1 for a few large
    // pieces of work); rethrows the error of the lowest failing index.
    static void runInParallel(
        qsizetype begin, qsizetype end, const std::function<void(qsizetype)> &body, qsizetype batch = 64);

    // The fixed folding of names and search texts: canonical decomposition,
    // combining marks removed (accents, the dot of a capital İ), the dotless
    // ı read as i, ß as ss, lower-cased without a locale, trimmed of white
    // space and line breaks. The same on every machine, so stored names and
    // search texts always compare.
    static QString normalizedIndexName(const QString &text);
    // `text` as UTF-8, appended to `out`.
    static void appendUtf8(QByteArray &out, const QString &text);
    // normalizedIndexName as UTF-8, as the index files store it.
    static QByteArray normalizedIndexNameUtf8(const QString &text);
    // The same bytes, appended to `out`.
    static void appendNormalizedIndexName(QByteArray &out, const QString &text);
    // The LIKE parameter for a search text: "%" + folded text + "%", or an
    // empty text when the folded text is empty (no search condition). "%",
    // "_" and "\" of the text are escaped with "\", so the pattern matches
    // the text itself: the condition is `likeCondition`.
    static QString searchPattern(const QString &searchText);
    // "<column> LIKE ? ESCAPE '\'".
    static QString likeCondition(const QString &column);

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

    // A new name beside the database file for a build, and its removal
    // (with any side file SQLite made for it).
    QByteArray buildPath() const;
    static void removeBuilt(const QByteArray &builtPath);

    // Opens and configures a connection (busy timeout). A missing file is
    // made first; an empty one throws a damaged StoreError.
    sqlite3 *open() const;
    // Puts an empty database with its header in the missing file's place.
    void createMissing() const;
    // Opens `path` for writing a new file (no journal, no syncs).
    static sqlite3 *openForBuild(const QByteArray &path);
    // Before the rename: a file left in WAL mode by an older version is
    // turned back to a rollback journal (waiting for its readers), so that
    // no log of the old file is ever read with the new one. True when the
    // old file is damaged.
    bool prepareSwap() const;
    // Renames the built file over the database file; says on the console
    // when it replaced a damaged one (found so by a read or by the swap).
    void swapIn(const QByteArray &builtPath, bool replacedDamaged) const;
    // Remembers that a read found the file damaged, until it is replaced.
    void noteDamaged() const;
    bool takeDamaged() const;

    QString m_databaseURL;
    QString m_openErrorMessage;
};

template<typename Row>
void SQLiteIndexDatabase::buildFile(const Schema &schema, const char *insertSql, qsizetype recordCount,
    const std::function<Row(qsizetype)> &prepareRow,
    const std::function<void(sqlite3_stmt *, const Row &)> &insertRow,
    const std::function<void(sqlite3 *)> &finish) const
{
    constexpr qsizetype chunkSize = 4096;
    const auto prepareChunk = [&](qsizetype begin) {
        const qsizetype end = std::min(recordCount, begin + chunkSize);
        QList<Row> rows(end - begin);
        runInParallel(begin, end, [&](qsizetype i) { rows[i - begin] = prepareRow(i); });
        return rows;
    };

    createParentDirectory();
    const QByteArray builtPath = buildPath();
    try {
        {
            Connection connection(openForBuild(builtPath));
            execute("BEGIN", connection.handle);
            execute(schema.builtTable ? schema.builtTable : schema.createTable, connection.handle);
            {
                Statement statement = prepare(insertSql, connection.handle);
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
            for (const char *createIndex : schema.builtIndexes.value_or(schema.createIndexes))
                execute(createIndex, connection.handle);
            if (finish)
                finish(connection.handle);
            execute("COMMIT", connection.handle);
        }
        swapIn(builtPath, prepareSwap());
    } catch (...) {
        removeBuilt(builtPath);
        throw;
    }
}
