#include "shared/persistence/IndexSearchLayout.h"

#include "shared/persistence/IndexTrigrams.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QFuture>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace {

using Postings = std::unordered_map<quint64, std::vector<quint32>>;

// The rows of each trigram, rows ascending: chunks of rows are read on the
// thread pool and their lists joined in chunk order.
Postings trigramPostings(const std::vector<IndexSearchLayout::RowFacts> &rows)
{
    const qsizetype count = qsizetype(rows.size());
    const int chunks = std::max(1, std::min(QThread::idealThreadCount(), int(count / 2048)));
    std::vector<Postings> parts(chunks);
    SQLiteIndexDatabase::runInParallel(0, chunks, [&](qsizetype chunk) {
        const qsizetype begin = count * chunk / chunks;
        const qsizetype end = count * (chunk + 1) / chunks;
        Postings &part = parts[chunk];
        for (qsizetype row = begin; row < end; ++row) {
            for (const quint64 key : IndexTrigrams::of(rows[row].normalizedName))
                part[key].push_back(quint32(row + 1));
        }
    });
    Postings all = std::move(parts.front());
    for (size_t chunk = 1; chunk < parts.size(); ++chunk) {
        for (auto &[key, list] : parts[chunk]) {
            std::vector<quint32> &target = all[key];
            target.insert(target.end(), list.begin(), list.end());
        }
    }
    return all;
}

// Row numbers (0-based) in the order of one page order: its key, then the
// rowid.
std::vector<quint32> rowsInOrder(const std::vector<IndexSearchLayout::RowFacts> &rows, int sort)
{
    std::vector<quint32> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    const auto sortBy = [&](auto less) {
        std::stable_sort(
            order.begin(), order.end(), [&](quint32 a, quint32 b) { return less(rows[a], rows[b]); });
    };
    using Row = IndexSearchLayout::RowFacts;
    switch (sort) {
    case 1: // newest "added" first, rows without one last
        sortBy([](const Row &a, const Row &b) { return b.added < a.added; });
        break;
    case 2:
        sortBy([](const Row &a, const Row &b) { return a.rating > b.rating; });
        break;
    case 3:
        sortBy([](const Row &a, const Row &b) { return a.rating < b.rating; });
        break;
    case 4:
        sortBy(
            [](const Row &a, const Row &b) { return IndexSearchLayout::compareNoCase(a.name, b.name) < 0; });
        break;
    default:
        break;
    }
    return order;
}

void insertBlob(sqlite3_stmt *statement, qint64 key, const QByteArray &data)
{
    sqlite3_reset(statement);
    sqlite3_bind_int64(statement, 1, key);
    SQLiteIndexDatabase::bindBlob(statement, 2, data);
    SQLiteIndexDatabase::stepDone(statement);
}

} // namespace

QByteArray IndexSearchLayout::tableName(const char *prefix, const char *suffix)
{
    return QByteArray(prefix) + '_' + suffix;
}

int IndexSearchLayout::compareNoCase(const QByteArray &left, const QByteArray &right)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    const qsizetype common = std::min(left.size(), right.size());
    const auto *a = reinterpret_cast<const unsigned char *>(left.constData());
    const auto *b = reinterpret_cast<const unsigned char *>(right.constData());
    for (qsizetype i = 0; i < common; ++i) {
        if (a[i] == 0 || lower(a[i]) != lower(b[i])) {
            if (const int difference = lower(a[i]) - lower(b[i]))
                return difference;
            break;
        }
    }
    return int(left.size() - right.size());
}

QByteArray IndexSearchLayout::packed(const std::vector<quint32> &values)
{
    QByteArray bytes(qsizetype(values.size() * sizeof(quint32)), Qt::Uninitialized);
    qToLittleEndian<quint32>(values.data(), qsizetype(values.size()), bytes.data());
    return bytes;
}

std::vector<quint32> IndexSearchLayout::unpacked(const void *bytes, qsizetype size)
{
    std::vector<quint32> values(size_t(size) / sizeof(quint32));
    if (!values.empty())
        qFromLittleEndian<quint32>(bytes, qsizetype(values.size()), values.data());
    return values;
}

void IndexSearchLayout::write(sqlite3 *connection, const char *prefix, const std::vector<RowFacts> &rows)
{
    const size_t count = rows.size();

    // The slow parts run on the pool while the rest is worked out here.
    QFuture<Postings> postings = QtConcurrent::run([&] { return trigramPostings(rows); });
    std::array<QFuture<std::vector<quint32>>, sortCount> orders;
    for (int sort = 1; sort < sortCount; ++sort)
        orders[sort] = QtConcurrent::run([&rows, sort] { return rowsInOrder(rows, sort); });
    // They read `rows`: wait for them on every way out, errors included.
    struct WaitForAll
    {
        QFuture<Postings> &postings;
        std::array<QFuture<std::vector<quint32>>, sortCount> &orders;
        ~WaitForAll()
        {
            postings.waitForFinished();
            for (auto &order : orders)
                order.waitForFinished();
        }
    } waitForAll { postings, orders };

    // Stream numbers in order of first appearance; the entries are the
    // first rows of their stream ids.
    std::vector<quint32> streams(count);
    std::vector<quint32> entries;
    QHash<qint64, quint32> streamNumbers;
    streamNumbers.reserve(qsizetype(count));
    for (size_t row = 0; row < count; ++row) {
        const auto it = streamNumbers.constFind(rows[row].streamId);
        if (it != streamNumbers.constEnd()) {
            streams[row] = *it;
        } else {
            streams[row] = quint32(streamNumbers.size());
            streamNumbers.insert(rows[row].streamId, streams[row]);
            entries.push_back(quint32(row + 1));
        }
    }

    // Category numbers in text order, and each row's first row with the
    // same stream id and category (distinct counts per category).
    std::vector<QByteArray> categoryIds;
    {
        QHash<QByteArray, bool> seen;
        for (const RowFacts &row : rows) {
            if (row.categoryId && !seen.contains(*row.categoryId)) {
                seen.insert(*row.categoryId, true);
                categoryIds.push_back(*row.categoryId);
            }
        }
        std::sort(categoryIds.begin(), categoryIds.end());
    }
    QHash<QByteArray, quint32> categoryNumbers;
    for (size_t i = 0; i < categoryIds.size(); ++i)
        categoryNumbers.insert(categoryIds[i], quint32(i));
    std::vector<quint32> categories(count, noCategory);
    std::vector<quint32> pairLeaders(count);
    std::vector<qint64> categoryEntries(categoryIds.size(), 0);
    {
        QHash<quint64, quint32> leaders;
        leaders.reserve(qsizetype(count));
        for (size_t row = 0; row < count; ++row) {
            pairLeaders[row] = quint32(row);
            if (!rows[row].categoryId)
                continue;
            const quint32 category = categoryNumbers.value(*rows[row].categoryId);
            categories[row] = category;
            const quint64 pair = (quint64(streams[row]) << 32) | category;
            const auto it = leaders.constFind(pair);
            if (it != leaders.constEnd()) {
                pairLeaders[row] = *it;
            } else {
                leaders.insert(pair, quint32(row));
                ++categoryEntries[category];
            }
        }
    }

    QByteArray names;
    std::vector<quint32> nameOffsets;
    nameOffsets.reserve(count + 1);
    {
        qsizetype total = 0;
        for (const RowFacts &row : rows)
            total += row.normalizedName.size();
        names.reserve(total);
        for (const RowFacts &row : rows) {
            nameOffsets.push_back(quint32(names.size()));
            names.append(row.normalizedName);
        }
        nameOffsets.push_back(quint32(names.size()));
    }

    const QByteArray orderTable = tableName(prefix, "order");
    const QByteArray countTable = tableName(prefix, "category_count");
    const QByteArray trigramTable = tableName(prefix, "trigram");
    const QByteArray columnTable = tableName(prefix, "column");
    SQLiteIndexDatabase::execute(
        ("CREATE TABLE " + orderTable + " (sort INTEGER PRIMARY KEY, rows BLOB NOT NULL)").constData(),
        connection);
    SQLiteIndexDatabase::execute(("CREATE TABLE " + countTable
                                     + " (number INTEGER PRIMARY KEY, category_id TEXT NOT NULL UNIQUE, "
                                       "entries INTEGER NOT NULL)")
                                     .constData(),
        connection);
    SQLiteIndexDatabase::execute(
        ("CREATE TABLE " + trigramTable + " (gram INTEGER PRIMARY KEY, rows BLOB NOT NULL)").constData(),
        connection);
    SQLiteIndexDatabase::execute(
        ("CREATE TABLE " + columnTable + " (id INTEGER PRIMARY KEY, data BLOB NOT NULL)").constData(),
        connection);

    {
        const auto statement = SQLiteIndexDatabase::prepare(
            "INSERT INTO " + countTable + " (number, category_id, entries) VALUES (?, ?, ?)", connection);
        for (size_t i = 0; i < categoryIds.size(); ++i) {
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, qint64(i));
            SQLiteIndexDatabase::bindUtf8(statement, 2, categoryIds[i]);
            sqlite3_bind_int64(statement, 3, categoryEntries[i]);
            SQLiteIndexDatabase::stepDone(statement);
        }
    }

    const auto columns = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + columnTable + " (id, data) VALUES (?, ?)", connection);
    QByteArray build(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(build.data()), 4);
    insertBlob(columns, Column::buildId, build);
    insertBlob(columns, Column::names, names);
    insertBlob(columns, Column::nameOffsets, packed(nameOffsets));
    insertBlob(columns, Column::streams, packed(streams));
    insertBlob(columns, Column::categories, packed(categories));
    insertBlob(columns, Column::pairLeaders, packed(pairLeaders));

    const auto orderStatement = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + orderTable + " (sort, rows) VALUES (?, ?)", connection);
    insertBlob(orderStatement, 0, packed(entries));
    std::vector<char> isEntry(count, 0);
    for (const quint32 rowid : entries)
        isEntry[rowid - 1] = 1;
    for (int sort = 1; sort < sortCount; ++sort) {
        const std::vector<quint32> order = orders[sort].result();
        std::vector<quint32> ranks(count);
        std::vector<quint32> sortedEntries;
        sortedEntries.reserve(entries.size());
        for (size_t place = 0; place < count; ++place) {
            const quint32 row = order[place];
            ranks[row] = quint32(place);
            if (isEntry[row])
                sortedEntries.push_back(row + 1);
        }
        insertBlob(columns, Column::firstRank + sort - 1, packed(ranks));
        insertBlob(orderStatement, sort, packed(sortedEntries));
    }

    const Postings all = postings.result();
    std::vector<quint64> keys;
    keys.reserve(all.size());
    for (const auto &[key, list] : all)
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    const auto trigrams = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + trigramTable + " (gram, rows) VALUES (?, ?)", connection);
    for (const quint64 key : keys)
        insertBlob(trigrams, qint64(key), packed(all.at(key)));

    SQLiteIndexDatabase::execute(
        QByteArray("PRAGMA user_version = " + QByteArray::number(fileVersion)).constData(), connection);
}
