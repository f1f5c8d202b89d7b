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
#include <functional>
#include <numeric>
#include <string>
#include <string_view>

namespace {

using Postings = std::vector<std::pair<quint64, std::vector<quint32>>>;

// Dense numbers for trigram keys: open addressing over a power-of-two table
// that is kept at most half full.
class TrigramNumbers
{
public:
    quint32 numberOf(quint64 key)
    {
        if ((m_keys.size() + 1) * 2 > m_slots.size())
            grow();
        size_t slot = place(key);
        while (m_slots[slot] != empty) {
            if (m_keys[m_slots[slot]] == key)
                return m_slots[slot];
            slot = (slot + 1) & (m_slots.size() - 1);
        }
        m_slots[slot] = quint32(m_keys.size());
        m_keys.push_back(key);
        return m_slots[slot];
    }
    const std::vector<quint64> &keys() const { return m_keys; }

private:
    static constexpr quint32 empty = 0xFFFFFFFFu;

    size_t place(quint64 key) const
    {
        return size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & (m_slots.size() - 1);
    }
    void grow()
    {
        m_slots.assign(std::max<size_t>(1024, m_slots.size() * 2), empty);
        for (quint32 number = 0; number < m_keys.size(); ++number) {
            size_t slot = place(m_keys[number]);
            while (m_slots[slot] != empty)
                slot = (slot + 1) & (m_slots.size() - 1);
            m_slots[slot] = number;
        }
    }

    std::vector<quint32> m_slots;
    std::vector<quint64> m_keys;
};

// The rows of each trigram, rows ascending, by trigram key: each row's
// trigrams are worked out on the thread pool, then every trigram gets a
// dense number and its rows are laid out by a counting pass.
Postings trigramPostings(const std::vector<IndexSearchLayout::RowFacts> &rows)
{
    const qsizetype count = qsizetype(rows.size());
    constexpr qsizetype sliceSize = 4096;
    const qsizetype slices = (count + sliceSize - 1) / sliceSize;
    struct Slice
    {
        std::vector<quint64> keys; // the rows' distinct trigrams, row after row
        std::vector<quint32> ends; // per row, the end of its keys
    };
    std::vector<Slice> parts(static_cast<size_t>(slices));
    SQLiteIndexDatabase::runInParallel(
        0, slices,
        [&](qsizetype slice) {
            Slice &part = parts[size_t(slice)];
            const qsizetype end = std::min(count, (slice + 1) * sliceSize);
            part.ends.reserve(size_t(end - slice * sliceSize));
            std::vector<char32_t> points;
            for (qsizetype row = slice * sliceSize; row < end; ++row) {
                IndexTrigrams::appendTo(part.keys, rows[size_t(row)].normalizedName, points);
                part.ends.push_back(quint32(part.keys.size()));
            }
        },
        1);

    TrigramNumbers numbers;
    std::vector<quint32> sizes;
    for (Slice &part : parts) {
        for (quint64 &key : part.keys) {
            const quint32 number = numbers.numberOf(key);
            if (number == sizes.size())
                sizes.push_back(0);
            ++sizes[number];
            key = number;
        }
    }
    Postings postings(numbers.keys().size());
    for (size_t number = 0; number < postings.size(); ++number) {
        postings[number].first = numbers.keys()[number];
        postings[number].second.reserve(sizes[number]);
    }
    for (qsizetype slice = 0; slice < slices; ++slice) {
        const Slice &part = parts[size_t(slice)];
        size_t at = 0;
        for (size_t row = 0; row < part.ends.size(); ++row) {
            const quint32 rowid = quint32(slice * sliceSize + qsizetype(row) + 1);
            for (; at < part.ends[row]; ++at)
                postings[size_t(part.keys[at])].second.push_back(rowid);
        }
    }
    std::sort(
        postings.begin(), postings.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return postings;
}

// Row numbers (0-based) in one page order: its key, then the rowid. The
// keys are laid out beside the row numbers, so the sort reads no row.
template<typename Key, typename Less>
std::vector<quint32> sortedBy(size_t count, const std::function<Key(size_t)> &key, Less less)
{
    std::vector<std::pair<Key, quint32>> keyed(count);
    for (size_t row = 0; row < count; ++row)
        keyed[row] = { key(row), quint32(row) };
    std::sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
        if (less(a.first, b.first))
            return true;
        if (less(b.first, a.first))
            return false;
        return a.second < b.second;
    });
    std::vector<quint32> order(count);
    for (size_t place = 0; place < count; ++place)
        order[place] = keyed[place].second;
    return order;
}

std::vector<quint32> rowsInOrder(const std::vector<IndexSearchLayout::RowFacts> &rows, int sort)
{
    const size_t count = rows.size();
    const auto text
        = [&](QByteArrayView bytes) { return std::string_view(bytes.data(), size_t(bytes.size())); };
    switch (sort) {
    case 1: // newest "added" first (as text), rows without one last
        return sortedBy<std::string_view>(
            count, [&](size_t row) { return text(rows[row].added); }, std::greater<std::string_view>());
    case 2:
        return sortedBy<double>(
            count, [&](size_t row) { return rows[row].rating; }, std::greater<double>());
    case 3:
        return sortedBy<double>(
            count, [&](size_t row) { return rows[row].rating; }, std::less<double>());
    case 4: {
        // NOCASE folds the ASCII letters only: names without a NUL byte
        // compare as their ASCII-lowered bytes.
        // The lowered names side by side in one buffer.
        bool plain = true;
        size_t total = 0;
        for (size_t row = 0; row < count; ++row)
            total += size_t(rows[row].name.size());
        std::string lowered(total, '\0');
        std::vector<size_t> offsets(count + 1, 0);
        for (size_t row = 0, at = 0; row < count; ++row) {
            const QByteArrayView name = rows[row].name;
            for (qsizetype i = 0; i < name.size(); ++i) {
                const char c = name.at(i);
                plain = plain && c != '\0';
                lowered[at++] = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
            }
            offsets[row + 1] = at;
        }
        if (plain)
            return sortedBy<std::string_view>(
                count,
                [&](size_t row) {
                    return std::string_view(lowered).substr(offsets[row], offsets[row + 1] - offsets[row]);
                },
                std::less<std::string_view>());
        return sortedBy<quint32>(
            count, [](size_t row) { return quint32(row); },
            [&](quint32 a, quint32 b) {
                return IndexSearchLayout::compareNoCase(rows[a].name, rows[b].name) < 0;
            });
    }
    default: {
        std::vector<quint32> order(count);
        std::iota(order.begin(), order.end(), 0u);
        return order;
    }
    }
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

int IndexSearchLayout::compareNoCase(QByteArrayView left, QByteArrayView right)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : int(c); };
    const qsizetype common = std::min(left.size(), right.size());
    const auto *a = reinterpret_cast<const unsigned char *>(left.data());
    const auto *b = reinterpret_cast<const unsigned char *>(right.data());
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
    // An empty vector may hold no storage at all; the conversion copies
    // from it even for no values, so it is not called then.
    if (values.empty())
        return {};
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

IndexSearchLayout IndexSearchLayout::compute(const std::vector<RowFacts> &rows)
{
    IndexSearchLayout layout;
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
    std::vector<quint32> &streams = layout.m_streams;
    std::vector<quint32> &entries = layout.m_orders[0];
    streams.resize(count);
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
    std::vector<QByteArray> &categoryIds = layout.m_categoryIds;
    {
        QHash<QByteArrayView, bool> seen;
        for (const RowFacts &row : rows) {
            if (row.categoryId && !seen.contains(*row.categoryId)) {
                seen.insert(*row.categoryId, true);
                categoryIds.push_back(row.categoryId->toByteArray());
            }
        }
        std::sort(categoryIds.begin(), categoryIds.end());
    }
    QHash<QByteArrayView, quint32> categoryNumbers;
    for (size_t i = 0; i < categoryIds.size(); ++i)
        categoryNumbers.insert(categoryIds[i], quint32(i));
    std::vector<quint32> &categories = layout.m_categories;
    std::vector<quint32> &pairLeaders = layout.m_pairLeaders;
    std::vector<qint64> &categoryEntries = layout.m_categoryEntries;
    categories.assign(count, noCategory);
    pairLeaders.resize(count);
    categoryEntries.assign(categoryIds.size(), 0);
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

    QByteArray &names = layout.m_names;
    std::vector<quint32> &nameOffsets = layout.m_nameOffsets;
    nameOffsets.reserve(count + 1);
    {
        qsizetype total = 0;
        for (const RowFacts &row : rows)
            total += row.normalizedName.size();
        names.reserve(total);
        for (const RowFacts &row : rows) {
            nameOffsets.push_back(quint32(names.size()));
            names.append(row.normalizedName.data(), row.normalizedName.size());
        }
        nameOffsets.push_back(quint32(names.size()));
    }

    std::vector<char> isEntry(count, 0);
    for (const quint32 rowid : entries)
        isEntry[rowid - 1] = 1;
    for (int sort = 1; sort < sortCount; ++sort) {
        const std::vector<quint32> order = orders[sort].result();
        std::vector<quint32> &ranks = layout.m_ranks[sort];
        std::vector<quint32> &sortedEntries = layout.m_orders[sort];
        ranks.resize(count);
        sortedEntries.reserve(entries.size());
        for (size_t place = 0; place < count; ++place) {
            const quint32 row = order[place];
            ranks[row] = quint32(place);
            if (isEntry[row])
                sortedEntries.push_back(row + 1);
        }
    }

    layout.m_postings = postings.result();
    return layout;
}

void IndexSearchLayout::write(sqlite3 *connection, const char *prefix) const
{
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
        for (size_t i = 0; i < m_categoryIds.size(); ++i) {
            sqlite3_reset(statement);
            sqlite3_bind_int64(statement, 1, qint64(i));
            SQLiteIndexDatabase::bindUtf8(statement, 2, m_categoryIds[i]);
            sqlite3_bind_int64(statement, 3, m_categoryEntries[i]);
            SQLiteIndexDatabase::stepDone(statement);
        }
    }

    const auto columns = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + columnTable + " (id, data) VALUES (?, ?)", connection);
    QByteArray build(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(build.data()), 4);
    insertBlob(columns, Column::buildId, build);
    insertBlob(columns, Column::names, m_names);
    insertBlob(columns, Column::nameOffsets, packed(m_nameOffsets));
    insertBlob(columns, Column::streams, packed(m_streams));
    insertBlob(columns, Column::categories, packed(m_categories));
    insertBlob(columns, Column::pairLeaders, packed(m_pairLeaders));
    for (int sort = 1; sort < sortCount; ++sort)
        insertBlob(columns, Column::firstRank + sort - 1, packed(m_ranks[sort]));

    const auto orders = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + orderTable + " (sort, rows) VALUES (?, ?)", connection);
    for (int sort = 0; sort < sortCount; ++sort)
        insertBlob(orders, sort, packed(m_orders[sort]));

    const auto trigrams = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + trigramTable + " (gram, rows) VALUES (?, ?)", connection);
    for (const auto &[key, list] : m_postings)
        insertBlob(trigrams, qint64(key), packed(list));

    SQLiteIndexDatabase::execute(
        QByteArray("PRAGMA user_version = " + QByteArray::number(fileVersion)).constData(), connection);
}
