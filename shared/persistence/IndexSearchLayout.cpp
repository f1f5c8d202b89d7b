#include "shared/persistence/IndexSearchLayout.h"

#include "shared/persistence/IndexTrigrams.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QFuture>
#include <QHash>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace {

using Postings = IndexSearchLayout::Postings;

// Dense numbers (0, 1, 2, ... in order of first appearance) for 64-bit
// keys: open addressing over a power-of-two table that is kept at most half
// full.
class DenseNumbers
{
public:
    // Room for `expected` keys before the table grows.
    explicit DenseNumbers(size_t expected = 0)
    {
        if (expected > 0) {
            size_t slotCount = 1024;
            while (slotCount < expected * 2)
                slotCount *= 2;
            m_slots.assign(slotCount, empty);
            m_keys.reserve(expected);
        }
    }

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
    quint32 size() const { return quint32(m_keys.size()); }

private:
    static constexpr quint32 empty = 0xFFFFFFFFu;

    // The top bits of the product (Fibonacci hashing): every bit of the
    // key reaches them, so keys that differ only in their high half (a
    // stream number beside a category number) spread as well.
    size_t place(quint64 key) const
    {
        return size_t((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(m_slots.size())));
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

// The rows of each trigram, rows ascending, trigram keys ascending, in two
// passes over the names (each name's trigrams are worked out again in the
// second rather than kept: they would take tens of megabytes for a large
// catalogue): the first gives every trigram a dense number and counts its
// rows (a row counted once per trigram however often it holds it), the
// second lays the rows of all trigrams out in one list.
Postings trigramPostings(const IndexSearchLayout::Rows &rows)
{
    DenseNumbers numbers;
    std::vector<quint32> sizes;
    std::vector<quint32> lastRow; // per number, the last row counted
    std::vector<char32_t> points;
    const auto forEachTrigram = [&](const auto &body) {
        for (size_t row = 0; row < rows.size(); ++row) {
            IndexTrigrams::codePoints(rows[row].normalizedName, points);
            const quint32 rowid = quint32(row + 1);
            for (size_t i = 0; i + 2 < points.size(); ++i)
                body(numbers.numberOf(IndexTrigrams::key(points[i], points[i + 1], points[i + 2])), rowid);
        }
    };
    forEachTrigram([&](quint32 number, quint32 rowid) {
        if (number == sizes.size()) {
            sizes.push_back(0);
            lastRow.push_back(0);
        }
        if (lastRow[number] != rowid) {
            lastRow[number] = rowid;
            ++sizes[number];
        }
    });

    // The trigrams in key order, each with its place in the list of rows.
    const std::vector<quint64> &trigrams = numbers.keys();
    std::vector<quint32> byKey(trigrams.size());
    std::iota(byKey.begin(), byKey.end(), 0u);
    std::sort(byKey.begin(), byKey.end(), [&](quint32 a, quint32 b) { return trigrams[a] < trigrams[b]; });
    Postings postings;
    postings.keys.resize(trigrams.size());
    postings.ends.resize(trigrams.size());
    std::vector<quint32> cursor(trigrams.size());
    quint32 placed = 0;
    for (size_t i = 0; i < byKey.size(); ++i) {
        const quint32 number = byKey[i];
        postings.keys[i] = trigrams[number];
        cursor[number] = placed;
        placed += sizes[number];
        postings.ends[i] = placed;
    }
    postings.rows.resize(placed);
    std::fill(lastRow.begin(), lastRow.end(), 0);
    forEachTrigram([&](quint32 number, quint32 rowid) {
        if (lastRow[number] != rowid) {
            lastRow[number] = rowid;
            postings.rows[cursor[number]++] = rowid;
        }
    });
    return postings;
}

// Row numbers (0-based) in one page order: its key, then the row. Each row
// is sorted as a fixed-size key beside its number, so most comparisons are
// one integer comparison and read no row.
struct RankedRow
{
    quint64 key;
    quint32 row;
};

std::vector<quint32> rowsOf(const LargeBuffer::Vector<RankedRow> &ranked)
{
    std::vector<quint32> order(ranked.size());
    for (size_t place = 0; place < ranked.size(); ++place)
        order[place] = ranked[place].row;
    return order;
}

// By an integer key, ascending; ties by row.
std::vector<quint32> sortedByKey(LargeBuffer::Vector<RankedRow> ranked)
{
    std::sort(ranked.begin(), ranked.end(), [](const RankedRow &a, const RankedRow &b) {
        return a.key != b.key ? a.key < b.key : a.row < b.row;
    });
    return rowsOf(ranked);
}

// Eight bytes of a text from `at` as a big-endian number (zeros past its
// end): comparing two of them compares those bytes as unsigned bytes, as
// std::string_view does.
quint64 textPart(std::string_view text, size_t at)
{
    unsigned char bytes[8] = {};
    if (at < text.size())
        std::memcpy(bytes, text.data() + at, std::min<size_t>(8, text.size() - at));
    return qFromBigEndian<quint64>(bytes);
}

// By text (as std::string_view compares), ascending or descending; ties by
// row. Each text is sorted as its first sixteen bytes beside its row; texts
// alike in those are compared whole.
template<typename TextOf> std::vector<quint32> sortedByText(size_t count, TextOf text, bool descending)
{
    struct RankedText
    {
        quint64 first;
        quint64 second;
        quint32 row;
    };
    LargeBuffer::Vector<RankedText> ranked(count);
    for (size_t row = 0; row < count; ++row) {
        const std::string_view value = text(row);
        ranked[row] = { textPart(value, 0), textPart(value, 8), quint32(row) };
    }
    std::sort(ranked.begin(), ranked.end(), [&](const RankedText &a, const RankedText &b) {
        int order = 0;
        if (a.first != b.first)
            order = a.first < b.first ? -1 : 1;
        else if (a.second != b.second)
            order = a.second < b.second ? -1 : 1;
        else
            order = text(a.row).compare(text(b.row));
        if (order != 0)
            return descending ? order > 0 : order < 0;
        return a.row < b.row;
    });
    std::vector<quint32> order(count);
    for (size_t place = 0; place < count; ++place)
        order[place] = ranked[place].row;
    return order;
}

// A number whose unsigned order is the order of the doubles (no NaN; both
// zeros the same).
quint64 orderedBits(double value)
{
    if (value == 0)
        value = 0; // -0.0 sorts with 0.0
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits & 0x8000000000000000ull ? ~bits : bits | 0x8000000000000000ull;
}

// Rows by rating, descending or ascending; ties by row.
std::vector<quint32> rowsByRating(const IndexSearchLayout::Rows &rows, bool descending)
{
    const size_t count = rows.size();
    const bool comparable = std::none_of(rows.begin(), rows.end(),
        [](const IndexSearchLayout::RowFacts &row) { return std::isnan(row.rating); });
    if (!comparable) {
        // NaN compares with nothing: keep the comparisons of the doubles.
        std::vector<std::pair<double, quint32>> keyed(count);
        for (size_t row = 0; row < count; ++row)
            keyed[row] = { rows[row].rating, quint32(row) };
        std::sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            if (descending ? a.first > b.first : a.first < b.first)
                return true;
            if (descending ? b.first > a.first : b.first < a.first)
                return false;
            return a.second < b.second;
        });
        std::vector<quint32> order(count);
        for (size_t place = 0; place < count; ++place)
            order[place] = keyed[place].second;
        return order;
    }
    LargeBuffer::Vector<RankedRow> ranked(count);
    for (size_t row = 0; row < count; ++row) {
        const quint64 bits = orderedBits(rows[row].rating);
        ranked[row] = { descending ? ~bits : bits, quint32(row) };
    }
    return sortedByKey(std::move(ranked));
}

std::vector<quint32> rowsInOrder(const IndexSearchLayout::Rows &rows, int sort)
{
    const size_t count = rows.size();
    const auto text
        = [&](QByteArrayView bytes) { return std::string_view(bytes.data(), size_t(bytes.size())); };
    switch (sort) {
    case 1: // newest "added" first (as text), rows without one last
        return sortedByText(
            count, [&](size_t row) { return text(rows[row].added); }, true);
    case 2:
        return rowsByRating(rows, true);
    case 3:
        return rowsByRating(rows, false);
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
            return sortedByText(
                count,
                [&](size_t row) {
                    return std::string_view(lowered).substr(offsets[row], offsets[row + 1] - offsets[row]);
                },
                false);
        std::vector<quint32> order(count);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
            if (const int difference = IndexSearchLayout::compareNoCase(rows[a].name, rows[b].name))
                return difference < 0;
            return a < b;
        });
        return order;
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

// Inserts `count` numbers as their little-endian bytes: bound where they
// lie on a little-endian machine (no copy of tens of megabytes), through a
// converted copy on another.
template<typename T> void insertNumbers(sqlite3_stmt *statement, qint64 key, const T *values, size_t count)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, key);
        // No values still bind an empty blob, never NULL.
        sqlite3_bind_blob(statement, 2, count > 0 ? static_cast<const void *>(values) : "",
            int(count * sizeof(T)), SQLITE_STATIC);
        SQLiteIndexDatabase::stepDone(statement);
    } else {
        QByteArray bytes(qsizetype(count * sizeof(T)), Qt::Uninitialized);
        if (count > 0)
            qToLittleEndian<T>(values, qsizetype(count), bytes.data());
        insertBlob(statement, key, bytes);
    }
}

template<typename T> void insertNumbers(sqlite3_stmt *statement, qint64 key, const std::vector<T> &values)
{
    insertNumbers(statement, key, values.data(), values.size());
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

std::vector<quint32> IndexSearchLayout::unpacked(const void *bytes, qsizetype size)
{
    std::vector<quint32> values(size_t(size) / sizeof(quint32));
    if (!values.empty())
        qFromLittleEndian<quint32>(bytes, qsizetype(values.size()), values.data());
    return values;
}

IndexSearchLayout IndexSearchLayout::compute(const Rows &rows)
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
            // A future whose result was taken is no longer valid and has
            // nothing to wait for.
            if (postings.isValid())
                postings.waitForFinished();
            for (auto &order : orders) {
                if (order.isValid())
                    order.waitForFinished();
            }
        }
    } waitForAll { postings, orders };

    // Stream numbers in order of first appearance; the entries are the
    // first rows of their stream ids.
    std::vector<quint32> &streams = layout.m_streams;
    std::vector<quint32> &entries = layout.m_orders[0];
    streams.resize(count);
    {
        DenseNumbers streamNumbers(count);
        for (size_t row = 0; row < count; ++row) {
            const quint32 known = streamNumbers.size();
            streams[row] = streamNumbers.numberOf(quint64(rows[row].streamId));
            if (streams[row] == known)
                entries.push_back(quint32(row + 1));
        }
    }

    // Category numbers in text order (numbered as met, then renumbered),
    // and each row's first row with the same stream id and category
    // (distinct counts per category).
    std::vector<QByteArray> &categoryIds = layout.m_categoryIds;
    std::vector<quint32> &categories = layout.m_categories;
    categories.assign(count, noCategory);
    {
        QHash<QByteArrayView, quint32> met;
        std::vector<QByteArrayView> metIds;
        for (size_t row = 0; row < count; ++row) {
            if (!rows[row].categoryId)
                continue;
            const auto it = met.constFind(*rows[row].categoryId);
            if (it != met.constEnd()) {
                categories[row] = *it;
            } else {
                categories[row] = quint32(metIds.size());
                met.insert(*rows[row].categoryId, categories[row]);
                metIds.push_back(*rows[row].categoryId);
            }
        }
        std::vector<quint32> byText(metIds.size());
        std::iota(byText.begin(), byText.end(), 0u);
        std::sort(byText.begin(), byText.end(), [&](quint32 a, quint32 b) { return metIds[a] < metIds[b]; });
        std::vector<quint32> renumbered(metIds.size());
        for (size_t i = 0; i < byText.size(); ++i) {
            renumbered[byText[i]] = quint32(i);
            categoryIds.push_back(metIds[byText[i]].toByteArray());
        }
        for (quint32 &category : categories) {
            if (category != noCategory)
                category = renumbered[category];
        }
    }
    std::vector<quint32> &pairLeaders = layout.m_pairLeaders;
    std::vector<qint64> &categoryEntries = layout.m_categoryEntries;
    pairLeaders.resize(count);
    categoryEntries.assign(categoryIds.size(), 0);
    {
        DenseNumbers pairs(count);
        std::vector<quint32> firstRowOfPair;
        firstRowOfPair.reserve(count);
        for (size_t row = 0; row < count; ++row) {
            pairLeaders[row] = quint32(row);
            const quint32 category = categories[row];
            if (category == noCategory)
                continue;
            const quint32 pair = pairs.numberOf((quint64(streams[row]) << 32) | category);
            if (pair == firstRowOfPair.size()) {
                firstRowOfPair.push_back(quint32(row));
                ++categoryEntries[category];
            } else {
                pairLeaders[row] = firstRowOfPair[pair];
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

    // The entries by stream id, for the reads by stream id.
    {
        std::vector<std::pair<qint64, quint32>> byStream(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            byStream[i] = { rows[entries[i] - 1].streamId, entries[i] };
        std::sort(byStream.begin(), byStream.end());
        layout.m_entryStreamIds.resize(byStream.size());
        layout.m_entryRowids.resize(byStream.size());
        for (size_t i = 0; i < byStream.size(); ++i)
            std::tie(layout.m_entryStreamIds[i], layout.m_entryRowids[i]) = byStream[i];
    }

    std::vector<char> isEntry(count, 0);
    for (const quint32 rowid : entries)
        isEntry[rowid - 1] = 1;
    for (int sort = 1; sort < sortCount; ++sort) {
        const std::vector<quint32> order = orders[sort].takeResult();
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

    layout.m_postings = postings.takeResult();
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
    insertNumbers(columns, Column::nameOffsets, m_nameOffsets);
    insertNumbers(columns, Column::streams, m_streams);
    insertNumbers(columns, Column::categories, m_categories);
    insertNumbers(columns, Column::pairLeaders, m_pairLeaders);
    for (int sort = 1; sort < sortCount; ++sort)
        insertNumbers(columns, Column::firstRank + sort - 1, m_ranks[sort]);
    insertNumbers(columns, Column::entryStreamIds, m_entryStreamIds);
    insertNumbers(columns, Column::entryRowids, m_entryRowids);

    const auto orders = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + orderTable + " (sort, rows) VALUES (?, ?)", connection);
    for (int sort = 0; sort < sortCount; ++sort)
        insertNumbers(orders, sort, m_orders[sort]);

    const auto trigrams = SQLiteIndexDatabase::prepare(
        "INSERT INTO " + trigramTable + " (gram, rows) VALUES (?, ?)", connection);
    for (size_t i = 0; i < m_postings.keys.size(); ++i) {
        const quint32 begin = i == 0 ? 0 : m_postings.ends[i - 1];
        insertNumbers(trigrams, qint64(m_postings.keys[i]), m_postings.rows.data() + begin,
            m_postings.ends[i] - begin);
    }

    SQLiteIndexDatabase::execute(
        QByteArray("PRAGMA user_version = " + QByteArray::number(fileVersion)).constData(), connection);
}
