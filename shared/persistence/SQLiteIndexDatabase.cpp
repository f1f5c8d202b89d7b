#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QMutex>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

SQLiteIndexDatabase::SQLiteIndexDatabase(QString databaseURL, QString openErrorMessage)
    : m_databaseURL(std::move(databaseURL))
    , m_openErrorMessage(std::move(openErrorMessage))
{ }

sqlite3 *SQLiteIndexDatabase::open() const
{
    sqlite3 *connection = nullptr;
    const QByteArray path = QFile::encodeName(m_databaseURL);
    const QFileInfo file(m_databaseURL);
    // A folder in the file's place can never be opened: only the next build
    // (which moves it aside) repairs that.
    if (file.isDir())
        throw StoreError(m_openErrorMessage, true);
    // A missing file is made whole elsewhere and put in place, so no reader
    // ever meets an index file without a header: an empty one is what a
    // crash or a full disk left, and reads as 0 records until replaced.
    if (!file.exists())
        createMissing();
    else if (file.size() == 0)
        throw StoreError(u"%1: the file is empty, not an index database"_s.arg(m_databaseURL), true);
    const int result = sqlite3_open(path.constData(), &connection);
    if (result != SQLITE_OK || !connection) {
        sqlite3_close_v2(connection);
        throw StoreError(m_openErrorMessage);
    }
    Connection guard(connection);
    sqlite3_busy_timeout(connection, busyTimeoutMilliseconds);
    // Pages of 16 KiB for a file made here (no effect once a file has
    // content): searches and counts scan whole indexes, and every
    // connection starts with an empty page cache, so fewer, larger reads
    // pay off.
    execute("PRAGMA page_size=16384", connection);
    guard.handle = nullptr;
    return connection;
}

void SQLiteIndexDatabase::createMissing() const
{
    const QByteArray path = QFile::encodeName(m_databaseURL);
    const QByteArray made = buildPath();
    const auto removeMade = qScopeGuard([&] { removeBuilt(made); });
    {
        sqlite3 *connection = nullptr;
        const int result = sqlite3_open(made.constData(), &connection);
        Connection guard(connection);
        if (result != SQLITE_OK || !connection)
            throw StoreError(m_openErrorMessage);
        // Pages of 16 KiB (see open()); the version write puts the header
        // in the file.
        execute("PRAGMA page_size=16384", connection);
        execute("PRAGMA user_version=0", connection);
    }
    // Another reader may have put its own in place first: either serves.
    if (::link(made.constData(), path.constData()) == 0 || errno == EEXIST)
        return;
    // A file system without hard links: renamed over, which at worst
    // replaces another reader's equally empty file.
    if (::rename(made.constData(), path.constData()) != 0)
        throw StoreError(m_openErrorMessage);
}

sqlite3 *SQLiteIndexDatabase::openForBuild(const QByteArray &path)
{
    sqlite3 *connection = nullptr;
    // One thread writes the whole file: the connection takes no mutex for
    // each of its calls.
    const int result = sqlite3_open_v2(path.constData(), &connection,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection guard(connection);
    if (result != SQLITE_OK || !connection)
        throwError(connection);
    // Nobody reads the file before the rename, and a failed build is
    // deleted: no journal, no syncs. A small page cache: written pages go
    // to the file as the rows are added, and their memory is used again
    // (a cache that held the whole file cost a fresh allocation per page).
    // 2 MiB keeps the pages being filled in the processor's cache, where
    // SQLite clears each new page, fills it and copies it to the file; at
    // 16 MiB every page had left it before it was written, and the writer
    // took about a quarter longer. Helper threads for the sorts that make
    // the indexes.
    execute("PRAGMA page_size=16384", connection);
    execute("PRAGMA journal_mode=OFF", connection);
    execute("PRAGMA synchronous=OFF", connection);
    execute("PRAGMA locking_mode=EXCLUSIVE", connection);
    execute("PRAGMA temp_store=MEMORY", connection);
    execute("PRAGMA cache_size=-2048", connection);
    execute("PRAGMA threads=4", connection);
    guard.handle = nullptr;
    return connection;
}

QByteArray SQLiteIndexDatabase::buildPath() const
{
    // A build that a crash cut short left its file behind: one that has not
    // been written to for an hour belongs to no running build.
    const QFileInfo database(m_databaseURL);
    const QDir directory = database.absoluteDir();
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo &leftover :
        directory.entryInfoList({ database.fileName() + u".build-*"_s }, QDir::Files | QDir::Hidden)) {
        if (leftover.lastModified().toUTC() < stale)
            QFile::remove(leftover.absoluteFilePath());
    }
    return QFile::encodeName(m_databaseURL) + ".build-"
        + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

void SQLiteIndexDatabase::removeBuilt(const QByteArray &builtPath)
{
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        ::unlink((builtPath + suffix).constData());
}

bool SQLiteIndexDatabase::prepareSwap() const
{
    const QByteArray path = QFile::encodeName(m_databaseURL);
    QFile file(m_databaseURL);
    if (!file.exists())
        return false;
    if (QFileInfo(m_databaseURL).isDir()) {
        // Nothing can be renamed over a folder: it is moved aside, whole.
        const QByteArray aside
            = path + ".damaged-" + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        if (::rename(path.constData(), aside.constData()) != 0) {
            const int error = errno;
            throw StoreError(
                u"%1: %2"_s.arg(m_databaseURL, QString::fromLocal8Bit(std::strerror(error))));
        }
        qWarning().noquote() << "[Index]" << m_databaseURL << "was a folder; it was moved to"
                             << QFile::decodeName(aside);
        return true;
    }
    // The 100-byte header: the format text, and the write version 2 of a
    // file in WAL mode.
    QByteArray header;
    if (file.open(QIODevice::ReadOnly))
        header = file.read(100);
    file.close();
    if (header.size() == 0)
        return true; // opens never leave an empty file: it was cut short
    if (header.size() < 100 || !header.startsWith("SQLite format 3"))
        return true;
    const bool walFile = header.at(18) == 2 || QFile::exists(m_databaseURL + u"-wal"_s);
    const bool hotJournal = QFile::exists(m_databaseURL + u"-journal"_s);
    if (!walFile && !hotJournal)
        return false;
    try {
        withConnection([&](sqlite3 *connection) {
            sqlite3_busy_timeout(connection, replaceBusyTimeoutMilliseconds);
            // A read rolls a hot journal back into the old file.
            execute("SELECT COUNT(*) FROM sqlite_schema", connection);
            // Leaving WAL mode needs the file to itself, and SQLite does not
            // wait for that: try again until the readers are gone.
            QElapsedTimer waited;
            waited.start();
            while (walFile) {
                const Statement statement = prepare("PRAGMA journal_mode=DELETE", connection);
                const int result = sqlite3_step(statement);
                const auto *mode = reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
                if (result == SQLITE_ROW && mode && qstricmp(mode, "delete") == 0)
                    break;
                if (result != SQLITE_ROW && (result & 0xFF) != SQLITE_BUSY
                    && (result & 0xFF) != SQLITE_LOCKED)
                    throwError(connection);
                if (waited.elapsed() > replaceBusyTimeoutMilliseconds)
                    throw StoreError(u"%1 is still in use in WAL mode"_s.arg(m_databaseURL));
                QThread::msleep(20);
            }
        });
    } catch (const StoreError &error) {
        if (!error.isDamaged())
            throw;
        // Its side files belong to a damaged file: never to be read again.
        for (const char *suffix : { "-wal", "-shm", "-journal" })
            ::unlink((path + suffix).constData());
        return true;
    }
    return false;
}

void SQLiteIndexDatabase::swapIn(const QByteArray &builtPath, bool replacedDamaged) const
{
    const QByteArray path = QFile::encodeName(m_databaseURL);
    // The replaced file is freed (tens of megabytes of cached pages) when
    // its last name and descriptor go: this descriptor keeps it through the
    // rename and is closed on a thread of its own, so the new index is in
    // place without waiting for that.
    const int replaced = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (::rename(builtPath.constData(), path.constData()) != 0) {
        const int error = errno;
        if (replaced >= 0)
            ::close(replaced);
        throw StoreError(u"%1: %2"_s.arg(m_databaseURL, QString::fromLocal8Bit(std::strerror(error))));
    }
    if (replaced >= 0)
        std::thread([replaced] { ::close(replaced); }).detach();
    if (!takeDamaged() && !replacedDamaged)
        return;
    qWarning().noquote() << "[Index]" << m_databaseURL
                         << "was damaged; it was rebuilt from the catalogue into a new file";
}

namespace {

QMutex damagedMutex;
QSet<QString> damagedFiles; // found damaged by a read, not yet replaced

} // namespace

void SQLiteIndexDatabase::noteDamaged() const
{
    QMutexLocker lock(&damagedMutex);
    damagedFiles.insert(m_databaseURL);
}

bool SQLiteIndexDatabase::takeDamaged() const
{
    QMutexLocker lock(&damagedMutex);
    return damagedFiles.remove(m_databaseURL);
}

namespace {

// The names of a table's columns, in order.
QStringList columnNames(const char *table, sqlite3 *connection)
{
    const SQLiteIndexDatabase::Statement statement = SQLiteIndexDatabase::prepare(
        QByteArray("SELECT name FROM pragma_table_info('") + table + "')", connection);
    QStringList names;
    while (SQLiteIndexDatabase::step(statement))
        names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
    return names;
}

// The columns the schema's table is made with.
QStringList expectedColumns(const SQLiteIndexDatabase::Schema &schema)
{
    sqlite3 *memory = nullptr;
    if (sqlite3_open(":memory:", &memory) != SQLITE_OK) {
        sqlite3_close(memory);
        return {};
    }
    const auto close = qScopeGuard([&] { sqlite3_close(memory); });
    SQLiteIndexDatabase::execute(schema.createTable, memory);
    return columnNames(schema.table, memory);
}

} // namespace

void SQLiteIndexDatabase::ensureSchema(const Schema &schema, sqlite3 *connection)
{
    bool complete = false;
    {
        const Statement statement = prepare("PRAGMA user_version", connection);
        complete = readCount(statement) == completeFileVersion;
    }
    // A sound SQLite file of another program (or a store's table of another
    // shape) would read as empty, or fail on every query, until the next
    // build: it is damaged like any other foreign file, and never written to.
    bool hasTable = false;
    bool hasOtherTables = false;
    {
        const Statement tables = prepare(
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
            connection);
        while (step(tables)) {
            const char *name = reinterpret_cast<const char *>(sqlite3_column_text(tables, 0));
            (name && qstrcmp(name, schema.table) == 0 ? hasTable : hasOtherTables) = true;
        }
    }
    if (!hasTable && (complete || hasOtherTables))
        throw StoreError(u"file is not an index database (no table %1)"_s.arg(QLatin1StringView(schema.table)),
            true);
    if (complete)
        return;
    if (hasTable) {
        const QStringList expected = expectedColumns(schema);
        const QStringList found = columnNames(schema.table, connection);
        for (const QString &column : expected) {
            if (!found.contains(column))
                throw StoreError(u"file is not an index database (table %1 has no column %2)"_s.arg(
                                     QLatin1StringView(schema.table), column),
                    true);
        }
    }
    execute(schema.createTable, connection);
    for (const char *createIndex : schema.createIndexes)
        execute(createIndex, connection);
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
    const int code = connection ? sqlite3_errcode(connection) & 0xFF : SQLITE_ERROR;
    const bool damaged = code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    if (!message || !*message)
        throw StoreError(u"Bilinmeyen SQLite hatası"_s, damaged);
    throw StoreError(QString::fromUtf8(message), damaged);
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

void SQLiteIndexDatabase::bindUtf8(sqlite3_stmt *statement, int index, QByteArrayView utf8)
{
    // A view of no bytes at all still binds an empty text, never NULL.
    sqlite3_bind_text(statement, index, utf8.data() ? utf8.data() : "", int(utf8.size()), SQLITE_STATIC);
}

void SQLiteIndexDatabase::bindUtf8(sqlite3_stmt *statement, int index, std::optional<QByteArrayView> utf8)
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
    // One read transaction for the whole page: outside one, every row would
    // take and drop the file's lock and read its pages again.
    const bool ownTransaction = sqlite3_get_autocommit(connection) != 0;
    if (ownTransaction)
        execute("BEGIN", connection);
    const auto endTransaction = qScopeGuard([&] {
        if (ownTransaction)
            sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
    });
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
    qsizetype begin, qsizetype end, const std::function<void(qsizetype)> &body, qsizetype batch)
{
    batch = std::max<qsizetype>(1, batch);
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

void SQLiteIndexDatabase::appendUtf8(QByteArray &out, const QString &text)
{
    if (!isAsciiOnly(text)) {
        out += text.toUtf8();
        return;
    }
    // ASCII is its own UTF-8: the code units are written as bytes.
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char *at = out.data() + start;
    for (const QChar c : text)
        *at++ = char(c.unicode());
}

QByteArray SQLiteIndexDatabase::normalizedIndexNameUtf8(const QString &text)
{
    QByteArray folded;
    appendNormalizedIndexName(folded, text);
    return folded;
}

void SQLiteIndexDatabase::appendNormalizedIndexName(QByteArray &out, const QString &text)
{
    if (!isAsciiOnly(text)) {
        out += normalizedIndexName(text).toUtf8();
        return;
    }
    // The same bytes as the general path, written at once: ASCII letters
    // lowered, the white space of either end dropped.
    const auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const char16_t *begin = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *end = begin + text.size();
    while (begin < end && isSpace(*begin))
        ++begin;
    while (end > begin && isSpace(end[-1]))
        --end;
    const qsizetype start = out.size();
    out.resize(start + (end - begin));
    char *at = out.data() + start;
    for (const char16_t *unit = begin; unit < end; ++unit)
        *at++ = char(*unit >= u'A' && *unit <= u'Z' ? *unit + 32 : *unit);
}

QString SQLiteIndexDatabase::searchPattern(const QString &searchText)
{
    const QString folded = normalizedIndexName(searchText);
    if (folded.isEmpty())
        return {};
    QString pattern;
    pattern.reserve(folded.size() + 2);
    pattern.append(u'%');
    for (const QChar c : folded) {
        if (c == u'%' || c == u'_' || c == u'\\')
            pattern.append(u'\\');
        pattern.append(c);
    }
    pattern.append(u'%');
    return pattern;
}

QString SQLiteIndexDatabase::likeCondition(const QString &column)
{
    return column + uR"( LIKE ? ESCAPE '\')"_s;
}
