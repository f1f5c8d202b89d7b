#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

SQLiteIndexDatabase::SQLiteIndexDatabase(QString databaseURL, QString openErrorMessage)
    : m_databaseURL(std::move(databaseURL))
    , m_openErrorMessage(std::move(openErrorMessage))
{ }

sqlite3 *SQLiteIndexDatabase::open() const
{
    sqlite3 *connection = nullptr;
    const QByteArray path = QFile::encodeName(m_databaseURL);
    const int result = sqlite3_open(path.constData(), &connection);
    if (result != SQLITE_OK || !connection) {
        sqlite3_close_v2(connection);
        throw StoreError(m_openErrorMessage);
    }
    Connection guard(connection);
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    // Pages of 16 KiB for new files (no effect once a file has content):
    // searches and counts scan whole indexes, and every connection starts
    // with an empty page cache, so fewer, larger reads pay off.
    execute("PRAGMA page_size=16384", connection);
    // WAL: a reader keeps the snapshot it started with while a rebuild
    // commits, and never waits for the writer. The mode is stored in the
    // file, so this is a no-op after the first open. NORMAL synchronisation
    // is safe in WAL mode (a crash can lose only the last commits, never
    // corrupt the file).
    execute("PRAGMA journal_mode=WAL", connection);
    execute("PRAGMA synchronous=NORMAL", connection);
    guard.handle = nullptr;
    return connection;
}

void SQLiteIndexDatabase::ensureSchema(const Schema &schema, sqlite3 *connection)
{
    execute(schema.createTable, connection);
    for (const char *createIndex : schema.createIndexes)
        execute(createIndex, connection);
}

QByteArray SQLiteIndexDatabase::dropIndexStatement(const char *createIndex)
{
    // "CREATE INDEX IF NOT EXISTS <name> ON ..."
    const QList<QByteArray> words = QByteArray(createIndex).split(' ');
    return "DROP INDEX IF EXISTS " + words.value(5);
}

void SQLiteIndexDatabase::createParentDirectory() const
{
    const QString directory = QFileInfo(m_databaseURL).absolutePath();
    std::error_code error;
    std::filesystem::create_directories(
        std::filesystem::path(QFile::encodeName(directory).toStdString()), error);
    if (error)
        throw StoreError(u"%1: %2"_s.arg(directory, QString::fromLocal8Bit(error.message())));
}

void SQLiteIndexDatabase::throwError(sqlite3 *connection)
{
    const char *message = connection ? sqlite3_errmsg(connection) : nullptr;
    if (!message || !*message)
        throw StoreError(u"Bilinmeyen SQLite hatası"_s);
    throw StoreError(QString::fromUtf8(message));
}

void SQLiteIndexDatabase::execute(const char *sql, sqlite3 *connection)
{
    if (sqlite3_exec(connection, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throwError(connection);
}

SQLiteIndexDatabase::Statement SQLiteIndexDatabase::prepare(const char *sql, sqlite3 *connection)
{
    sqlite3_stmt *statement = nullptr;
    const int result = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
    Statement owned(statement);
    if (result != SQLITE_OK || !statement)
        throwError(connection);
    return owned;
}

SQLiteIndexDatabase::Statement SQLiteIndexDatabase::prepare(const QByteArray &sql, sqlite3 *connection)
{
    return prepare(sql.constData(), connection);
}

void SQLiteIndexDatabase::bindText(sqlite3_stmt *statement, int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void SQLiteIndexDatabase::bindBlob(sqlite3_stmt *statement, int index, const QByteArray &value)
{
    sqlite3_bind_blob(statement, index, value.constData(), int(value.size()), SQLITE_STATIC);
}

void SQLiteIndexDatabase::bindUtf8(sqlite3_stmt *statement, int index, const QByteArray &utf8)
{
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_STATIC);
}

void SQLiteIndexDatabase::bindUtf8(sqlite3_stmt *statement, int index, const std::optional<QByteArray> &utf8)
{
    if (utf8)
        bindUtf8(statement, index, *utf8);
    else
        sqlite3_bind_null(statement, index);
}

void SQLiteIndexDatabase::bind(const QList<SQLiteIndexBinding> &bindings, sqlite3_stmt *statement)
{
    for (qsizetype i = 0; i < bindings.size(); ++i) {
        const SQLiteIndexBinding &binding = bindings.at(i);
        if (binding.isText())
            bindText(statement, int(i + 1), binding.textValue());
        else
            sqlite3_bind_int64(statement, int(i + 1), binding.intValue());
    }
}

bool SQLiteIndexDatabase::step(sqlite3_stmt *statement)
{
    const int result = sqlite3_step(statement);
    if (result == SQLITE_ROW)
        return true;
    if (result == SQLITE_DONE)
        return false;
    throwError(sqlite3_db_handle(statement));
}

void SQLiteIndexDatabase::stepDone(sqlite3_stmt *statement)
{
    if (sqlite3_step(statement) != SQLITE_DONE)
        throwError(sqlite3_db_handle(statement));
}

void SQLiteIndexDatabase::mapForScans(sqlite3 *connection)
{
    execute("PRAGMA mmap_size=1073741824", connection);
}

qint64 SQLiteIndexDatabase::readCount(sqlite3_stmt *statement)
{
    if (!step(statement))
        return 0;
    return sqlite3_column_int64(statement, 0);
}

QHash<QString, qint64> SQLiteIndexDatabase::readCategoryCounts(sqlite3_stmt *statement)
{
    QHash<QString, qint64> counts;
    while (step(statement)) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
        if (!text)
            continue;
        const int bytes = sqlite3_column_bytes(statement, 0);
        counts.insert(QString::fromUtf8(text, bytes), sqlite3_column_int64(statement, 1));
    }
    return counts;
}

QList<QByteArray> SQLiteIndexDatabase::readPayloads(sqlite3_stmt *statement, qsizetype reserve)
{
    QList<QByteArray> payloads;
    if (reserve > 0)
        payloads.reserve(reserve);
    while (step(statement)) {
        const void *blob = sqlite3_column_blob(statement, 0);
        const int bytes = sqlite3_column_bytes(statement, 0);
        if (!blob || bytes <= 0)
            continue;
        payloads.append(QByteArray(static_cast<const char *>(blob), bytes));
    }
    return payloads;
}

QList<QByteArray> SQLiteIndexDatabase::readPayloadsByRowid(
    sqlite3 *connection, const char *table, const QList<qint64> &rowids)
{
    QList<QByteArray> payloads;
    if (rowids.isEmpty())
        return payloads;
    payloads.reserve(rowids.size());
    const Statement statement
        = prepare(QByteArray("SELECT payload FROM ") + table + " WHERE rowid = ?", connection);
    for (const qint64 rowid : rowids) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, rowid);
        if (!step(statement))
            continue;
        const void *blob = sqlite3_column_blob(statement, 0);
        const int bytes = sqlite3_column_bytes(statement, 0);
        if (blob && bytes > 0)
            payloads.append(QByteArray(static_cast<const char *>(blob), bytes));
    }
    return payloads;
}

QList<qint64> SQLiteIndexDatabase::readIntegers(sqlite3_stmt *statement, int column)
{
    QList<qint64> values;
    while (step(statement))
        values.append(sqlite3_column_int64(statement, column));
    return values;
}

void SQLiteIndexDatabase::runInParallel(
    qsizetype begin, qsizetype end, const std::function<void(qsizetype)> &body)
{
    constexpr qsizetype batch = 64;
    const qsizetype count = end - begin;
    const int workers = int(std::min<qsizetype>(QThread::idealThreadCount(), (count + batch - 1) / batch));
    if (workers <= 1) {
        for (qsizetype i = begin; i < end; ++i)
            body(i);
        return;
    }

    std::atomic<qsizetype> next { begin };
    std::atomic<bool> failed { false };
    QMutex errorMutex;
    qsizetype errorIndex = end;
    std::exception_ptr error;
    const auto work = [&] {
        while (!failed.load(std::memory_order_relaxed)) {
            const qsizetype first = next.fetch_add(batch);
            if (first >= end)
                return;
            const qsizetype last = std::min(end, first + batch);
            for (qsizetype i = first; i < last; ++i) {
                try {
                    body(i);
                } catch (...) {
                    QMutexLocker lock(&errorMutex);
                    if (i < errorIndex) {
                        errorIndex = i;
                        error = std::current_exception();
                    }
                    failed.store(true);
                    return;
                }
            }
        }
    };
    QList<QFuture<void>> helpers;
    for (int i = 1; i < workers; ++i)
        helpers.append(QtConcurrent::run(work));
    work();
    for (QFuture<void> &helper : helpers)
        helper.waitForFinished();
    if (error)
        std::rethrow_exception(error);
}

void SQLiteIndexDatabase::runWhile(
    const std::function<void()> &background, const std::function<void()> &foreground)
{
    if (!background) {
        foreground();
        return;
    }
    QFuture<void> task = QtConcurrent::run(background);
    try {
        foreground();
    } catch (...) {
        task.waitForFinished();
        throw;
    }
    task.waitForFinished();
}

namespace {

bool isAsciiOnly(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

QString SQLiteIndexDatabase::normalizedIndexName(const QString &text)
{
    if (isAsciiOnly(text))
        return text.toLower().trimmed();

    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        switch (c.category()) {
        case QChar::Mark_NonSpacing:
        case QChar::Mark_Enclosing:
            continue; // accents, cedillas, the dot above a capital İ
        default:
            break;
        }
        switch (c.unicode()) {
        case 0x0131: // ı
            folded.append(u'i');
            break;
        case 0x00DF: // ß
        case 0x1E9E: // ẞ
            folded.append(u"ss"_s);
            break;
        default:
            folded.append(c);
        }
    }
    // Characters the marks were taken from are put back together (Hangul
    // syllables, for instance), so stored names stay compact and ordered.
    return folded.normalized(QString::NormalizationForm_C).toCaseFolded().toLower().trimmed();
}

QString SQLiteIndexDatabase::searchPattern(const QString &searchText)
{
    const QString folded = normalizedIndexName(searchText);
    if (folded.isEmpty())
        return {};
    return u'%' + folded + u'%';
}
