/*
 * Loads the search columns that an index build wrote into memory and answers searches from them.
 * of() checks the file's user_version, reads the build id and keeps up to four snapshots in a
 * process-wide cache guarded by a mutex; read() loads and checks the columns. A search first calls
 * matchingRows() to get ascending rowids. It then hands that list to countEntries(),
 * categoryCounts() or page(), which count or keep one row per stream id using the dense stream
 * numbers. entryRowids() answers reads by stream id straight from the file without a snapshot.
 */
#include "shared/persistence/IndexSearchSnapshot.h"

#include "shared/persistence/IndexTrigrams.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QMutex>
#include <QtEndian>

#include <algorithm>
#include <list>
#include <numeric>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// File and build id together identify a snapshot: each build writes fresh random bytes as its
// build id, so a rebuilt file at the same path never matches an older cached snapshot.
struct CachedSnapshot
{
    QString file;
    QByteArray buildId;
    std::shared_ptr<const IndexSearchSnapshot> snapshot;
};

// The snapshots read last, newest first: one per index file in use (films,
// series) and a spare for a playlist switch.
constexpr size_t cacheSize = 4;
QMutex cacheMutex;
std::list<CachedSnapshot> cache;

// One prepared statement serves every column: it is reset and rebound on each call. A row that is
// absent throws StoreError. A zero-length blob comes back from SQLite as a null pointer and
// becomes an empty QByteArray.
QByteArray readColumn(sqlite3_stmt *statement, int id)
{
    sqlite3_reset(statement);
    sqlite3_bind_int(statement, 1, id);
    if (!SQLiteIndexDatabase::step(statement))
        throw SQLiteIndexDatabase::StoreError(
            u"The index file's search column %1 is missing"_s.arg(id), true);
    const void *blob = sqlite3_column_blob(statement, 0);
    const int bytes = sqlite3_column_bytes(statement, 0);
    return blob ? QByteArray(static_cast<const char *>(blob), bytes) : QByteArray();
}

// Bytes beyond the last whole 4-byte group are dropped by unpacked(), so a bad length shows up as
// a count mismatch in read().
std::vector<quint32> numbers(const QByteArray &bytes)
{
    return IndexSearchLayout::unpacked(bytes.constData(), bytes.size());
}

} // namespace

// write() sets user_version last, inside the build's transaction, so a file with half-written
// search tables never reports the complete version.
bool IndexSearchSnapshot::hasSearchTables(sqlite3 *connection)
{
    const auto statement = SQLiteIndexDatabase::prepare("PRAGMA user_version", connection);
    return SQLiteIndexDatabase::readCount(statement) == IndexSearchLayout::fileVersion;
}

// Returns nullopt when the file has no stream-id column, so the caller can fall back to its table
// index. Otherwise it returns one rowid per requested id, or 0 when the id has no entry.
std::optional<std::vector<quint32>> IndexSearchSnapshot::entryRowids(
    sqlite3 *connection, const char *prefix, const QList<qint64> &streamIds)
{
    const auto statement = SQLiteIndexDatabase::prepare(
        "SELECT data FROM " + IndexSearchLayout::tableName(prefix, "column") + " WHERE id = ?", connection);
    sqlite3_bind_int(statement, 1, IndexSearchLayout::entryStreamIds);
    if (!SQLiteIndexDatabase::step(statement))
        return std::nullopt;
    // Each id's place among the sorted stream ids (-1: none), looked up
    // in the column's bytes as SQLite hands them out.
    std::vector<qsizetype> places(size_t(streamIds.size()), -1);
    const auto *sorted = static_cast<const char *>(sqlite3_column_blob(statement, 0));
    // The column holds 64-bit ids, so its entry count is its byte length divided by eight.
    const qsizetype entries = sqlite3_column_bytes(statement, 0) / qsizetype(sizeof(qint64));
    const auto streamIdAt
        = [&](qsizetype place) { return qFromLittleEndian<qint64>(sorted + place * sizeof(qint64)); };
    // A lower-bound binary search per id. For sorted ids [3, 7, 9], 7 ends at low = 1 and matches.
    // 8 ends at low = 2 and does not match 9, so it keeps -1.
    for (qsizetype i = 0; i < streamIds.size(); ++i) {
        qsizetype low = 0;
        qsizetype high = entries;
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (streamIdAt(middle) < streamIds.at(i))
                low = middle + 1;
            else
                high = middle;
        }
        if (low < entries && streamIdAt(low) == streamIds.at(i))
            places[size_t(i)] = low;
    }

    // This reuses the statement, which invalidates the `sorted` blob pointer. That is why every
    // lookup is finished before this line.
    const std::vector<quint32> rowidOfPlace = numbers(readColumn(statement, IndexSearchLayout::entryRowids));
    // The rowid column must have exactly one rowid for each sorted stream id, or places could
    // index past it.
    if (qsizetype(rowidOfPlace.size()) != entries)
        throw SQLiteIndexDatabase::StoreError(u"The index file's stream columns do not agree"_s, true);
    std::vector<quint32> rowids(places.size(), 0);
    for (size_t i = 0; i < places.size(); ++i) {
        if (places[i] >= 0)
            rowids[i] = rowidOfPlace[size_t(places[i])];
    }
    return rowids;
}

// Returns nullptr for a file without complete search tables. A cache hit needs only the build-id
// read.
std::shared_ptr<const IndexSearchSnapshot> IndexSearchSnapshot::of(
    sqlite3 *connection, const char *prefix, const QString &file)
{
    if (!hasSearchTables(connection))
        return nullptr;
    const QByteArray columnTable = IndexSearchLayout::tableName(prefix, "column");
    QByteArray buildId;
    {
        const auto statement
            = SQLiteIndexDatabase::prepare("SELECT data FROM " + columnTable + " WHERE id = ?", connection);
        buildId = readColumn(statement, IndexSearchLayout::buildId);
    }
    {
        QMutexLocker lock(&cacheMutex);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->file == file && it->buildId == buildId) {
                // Moves the hit to the front without copying, so the least recently used snapshot
                // sits at the back.
                cache.splice(cache.begin(), cache, it);
                return cache.front().snapshot;
            }
        }
    }
    // The read runs outside the lock so other lookups are not blocked. Two threads may both read
    // the same file; the second insert then replaces the first.
    std::shared_ptr<const IndexSearchSnapshot> snapshot = read(connection, prefix);
    QMutexLocker lock(&cacheMutex);
    // Drops any other snapshot of this file, so the cache holds at most one entry per file before
    // trimming to cacheSize.
    std::erase_if(cache, [&](const CachedSnapshot &cached) { return cached.file == file; });
    cache.push_front({ file, buildId, snapshot });
    if (cache.size() > cacheSize)
        cache.pop_back();
    return snapshot;
}

std::shared_ptr<const IndexSearchSnapshot> IndexSearchSnapshot::read(sqlite3 *connection, const char *prefix)
{
    std::shared_ptr<IndexSearchSnapshot> snapshot(new IndexSearchSnapshot);
    snapshot->m_prefix = prefix;
    // A built file is never written again (a rebuild replaces it), so the
    // columns are read without a transaction of their own.
    {
        const auto statement = SQLiteIndexDatabase::prepare(
            "SELECT data FROM " + IndexSearchLayout::tableName(prefix, "column") + " WHERE id = ?",
            connection);
        snapshot->m_buildId = readColumn(statement, IndexSearchLayout::buildId);
        snapshot->m_names = readColumn(statement, IndexSearchLayout::names);
        snapshot->m_nameOffsets = numbers(readColumn(statement, IndexSearchLayout::nameOffsets));
        snapshot->m_streams = numbers(readColumn(statement, IndexSearchLayout::streams));
        snapshot->m_categories = numbers(readColumn(statement, IndexSearchLayout::categories));
        snapshot->m_pairLeaders = numbers(readColumn(statement, IndexSearchLayout::pairLeaders));
        // Order 0 is rowid order and has no rank column, so m_ranks[0] stays empty.
        for (int sort = 1; sort < IndexSearchLayout::sortCount; ++sort)
            snapshot->m_ranks[sort] = numbers(readColumn(statement, IndexSearchLayout::firstRank + sort - 1));

        const auto categories = SQLiteIndexDatabase::prepare("SELECT category_id FROM "
                + IndexSearchLayout::tableName(prefix, "category_count") + " ORDER BY number",
            connection);
        // Rows come back in `number` order, so a category's place in m_categoryIds equals the
        // number stored in the categories column.
        while (SQLiteIndexDatabase::step(categories)) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(categories, 0));
            const QString id = QString::fromUtf8(text, sqlite3_column_bytes(categories, 0));
            snapshot->m_categoryNumbers.insert(id, quint32(snapshot->m_categoryIds.size()));
            snapshot->m_categoryIds.append(id);
        }
    }

    // Rows are counted from the stream column, and every other per-row column must have the same
    // length. nameOffsets has one extra end offset, which must equal the size of the names buffer.
    const size_t rows = snapshot->m_streams.size();
    bool consistent = snapshot->m_nameOffsets.size() == rows + 1 && snapshot->m_categories.size() == rows
        && snapshot->m_pairLeaders.size() == rows
        && (rows == 0 || snapshot->m_nameOffsets.back() == quint32(snapshot->m_names.size()));
    for (int sort = 1; sort < IndexSearchLayout::sortCount; ++sort)
        consistent = consistent && snapshot->m_ranks[sort].size() == rows;
    for (size_t row = 0; consistent && row < rows; ++row) {
        // m_streamCount is the highest stream number plus one. countEntries() and page() size
        // their `seen` arrays by it.
        snapshot->m_streamCount = std::max(snapshot->m_streamCount, snapshot->m_streams[row] + 1);
        // Offsets must not decrease and leaders and categories must be in range, so later indexing
        // by them stays inside the vectors.
        consistent = snapshot->m_nameOffsets[row] <= snapshot->m_nameOffsets[row + 1]
            && snapshot->m_pairLeaders[row] < rows
            && (snapshot->m_categories[row] == IndexSearchLayout::noCategory
                || snapshot->m_categories[row] < quint32(snapshot->m_categoryIds.size()));
    }
    if (!consistent)
        throw SQLiteIndexDatabase::StoreError(u"The index file's search columns do not agree"_s, true);
    // Exact-name lookups (a title search asks one per credit) find their
    // rows by hash instead of reading every name.
    snapshot->m_nameKeys.reserve(rows);
    for (size_t row = 0; row < rows; ++row) {
        const quint32 rowid = quint32(row + 1);
        snapshot->m_nameKeys.push_back({ nameHash(snapshot->nameOf(rowid)), rowid });
    }
    // Sorted by hash, then rowid, so rowsNamed() can find all rows with a given hash by binary
    // search.
    std::sort(snapshot->m_nameKeys.begin(), snapshot->m_nameKeys.end());
    return snapshot;
}

// rowid is 1-based: row r's name spans offsets [r-1, r).
std::string_view IndexSearchSnapshot::nameOf(quint32 rowid) const
{
    const quint32 begin = m_nameOffsets[rowid - 1];
    return std::string_view(m_names.constData() + begin, m_nameOffsets[rowid] - begin);
}

quint64 IndexSearchSnapshot::nameHash(std::string_view name)
{
    // FNV-1a, 64 bits.
    quint64 hash = 14695981039346656037ull;
    for (const char c : name) {
        hash ^= quint8(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Returns no rows as soon as one trigram of the term has no list, because no name can then contain
// the term.
std::vector<quint32> IndexSearchSnapshot::trigramCandidates(
    sqlite3 *connection, const QByteArray &folded) const
{
    // Only the shortest list is unpacked: intersecting every list costs
    // more than checking the names of the shortest one's rows, which the
    // caller does anyway.
    const auto statement = SQLiteIndexDatabase::prepare("SELECT rows FROM "
            + IndexSearchLayout::tableName(m_prefix.constData(), "trigram") + " WHERE gram = ?",
        connection);
    std::optional<QByteArray> shortest;
    for (const quint64 key : IndexTrigrams::of(folded)) {
        sqlite3_reset(statement);
        sqlite3_bind_int64(statement, 1, qint64(key));
        if (!SQLiteIndexDatabase::step(statement))
            return {};
        const int bytes = sqlite3_column_bytes(statement, 0);
        if (!shortest || bytes < shortest->size())
            shortest = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)), bytes);
    }
    // No trigram came back at all, which happens only when the term has fewer than three code
    // points.
    if (!shortest)
        return {};
    return IndexSearchLayout::unpacked(shortest->constData(), shortest->size());
}

bool IndexSearchSnapshot::nameContains(quint32 rowid, const QByteArray &folded) const
{
    // Rowids outside 1..rows match nothing instead of reading past the offsets.
    if (rowid == 0 || rowid > m_streams.size())
        return false;
    const std::string_view name(
        m_names.constData() + m_nameOffsets[rowid - 1], m_nameOffsets[rowid] - m_nameOffsets[rowid - 1]);
    return name.find(std::string_view(folded.constData(), size_t(folded.size()))) != std::string_view::npos;
}

std::vector<quint32> IndexSearchSnapshot::matchingRows(
    sqlite3 *connection, const QByteArray &folded, const std::optional<QString> &categoryId) const
{
    std::vector<quint32> rows;
    // An empty term matches every rowid, 1..rows.
    if (folded.isEmpty()) {
        rows.resize(m_streams.size());
        std::iota(rows.begin(), rows.end(), 1u);
    } else if (IndexTrigrams::codePoints(folded).size() >= 3) {
        rows = trigramCandidates(connection, folded);
        std::erase_if(rows, [&](quint32 rowid) { return !nameContains(rowid, folded); });
    } else {
        // Terms too short for a trigram: one pass over all the names.
        const std::string_view all(m_names.constData(), size_t(m_names.size()));
        const std::string_view term(folded.constData(), size_t(folded.size()));
        size_t at = all.find(term);
        while (at != std::string_view::npos) {
            // This finds the row whose name starts at or before `at`. With offsets [0, 5, 5, 9]
            // and at = 5, upper_bound stops at 9, so the row is 2 (rowid 3) and the empty name of
            // rowid 2 is skipped.
            const auto next = std::upper_bound(m_nameOffsets.begin(), m_nameOffsets.end(), quint32(at));
            const size_t row = size_t(next - m_nameOffsets.begin()) - 1;
            // A hit that runs across the end of a name into the next one is not a match. After a
            // real match, the search jumps to the next name, so each row is listed once and rows
            // stay ascending.
            if (at + term.size() <= m_nameOffsets[row + 1]) {
                rows.push_back(quint32(row + 1));
                at = all.find(term, m_nameOffsets[row + 1]);
            } else {
                at = all.find(term, at + 1);
            }
        }
    }
    // An empty category id means no filter. An id the file does not know leaves no rows.
    if (categoryId && !categoryId->isEmpty()) {
        const auto it = m_categoryNumbers.constFind(*categoryId);
        if (it == m_categoryNumbers.constEnd())
            return {};
        const quint32 category = *it;
        std::erase_if(rows, [&](quint32 rowid) { return m_categories[rowid - 1] != category; });
    }
    return rows;
}

std::vector<quint32> IndexSearchSnapshot::rowsNamed(const QByteArray &folded) const
{
    const std::string_view name(folded.constData(), size_t(folded.size()));
    const quint64 hash = nameHash(name);
    const auto first = std::lower_bound(m_nameKeys.begin(), m_nameKeys.end(), NameKey { hash, 0 });
    std::vector<quint32> rows;
    for (auto it = first; it != m_nameKeys.end() && it->hash == hash; ++it) {
        if (nameOf(it->rowid) == name)
            rows.push_back(it->rowid);
    }
    return rows;
}

// Counts distinct stream numbers, i.e. the entries among the rows.
qint64 IndexSearchSnapshot::countEntries(const std::vector<quint32> &rows) const
{
    std::vector<char> seen(m_streamCount, 0);
    qint64 count = 0;
    for (const quint32 rowid : rows) {
        char &mark = seen[m_streams[rowid - 1]];
        count += !mark;
        mark = 1;
    }
    return count;
}

QHash<QString, qint64> IndexSearchSnapshot::categoryCounts(const std::vector<quint32> &rows) const
{
    std::vector<qint64> counts(size_t(m_categoryIds.size()), 0);
    std::vector<char> seen(m_streams.size(), 0);
    for (const quint32 rowid : rows) {
        const quint32 category = m_categories[rowid - 1];
        if (category == IndexSearchLayout::noCategory)
            continue;
        // All rows with the same stream id and category share one leader row, so marking the
        // leader counts each pair once per category. `seen` is indexed by row, not by stream.
        char &mark = seen[m_pairLeaders[rowid - 1]];
        counts[category] += !mark;
        mark = 1;
    }
    QHash<QString, qint64> result;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] > 0)
            result.insert(m_categoryIds.at(qsizetype(i)), counts[i]);
    }
    return result;
}

// Rows are expected in ascending rowid, so each stream id is represented by its lowest matching
// rowid. A negative limit means no limit. Order 0, or any value out of range, keeps rowid order.
QList<qint64> IndexSearchSnapshot::page(
    const std::vector<quint32> &rows, int sort, qint64 limit, qint64 offset) const
{
    // Each stream id's first matching row stands for it.
    std::vector<quint32> entries;
    entries.reserve(rows.size());
    std::vector<char> seen(m_streamCount, 0);
    for (const quint32 rowid : rows) {
        char &mark = seen[m_streams[rowid - 1]];
        if (!mark)
            entries.push_back(rowid);
        mark = 1;
    }
    // For 100 entries, offset 20 and limit 10 give begin 20 and end 30. An offset past the end
    // gives an empty page.
    const size_t begin = size_t(std::clamp<qint64>(offset, 0, qint64(entries.size())));
    const size_t end = limit < 0 ? entries.size()
                                 : size_t(std::min<qint64>(qint64(begin) + limit, qint64(entries.size())));
    if (begin >= end)
        return {};
    if (sort > 0 && sort < IndexSearchLayout::sortCount) {
        const std::vector<quint32> &ranks = m_ranks[sort];
        const auto byRank = [&](quint32 a, quint32 b) { return ranks[a - 1] < ranks[b - 1]; };
        // Only the first `end` entries are put in order. Ranks are distinct places in one order of
        // all rows, so there are no ties and the page is stable from call to call.
        std::partial_sort(entries.begin(), entries.begin() + qsizetype(end), entries.end(), byRank);
    }
    QList<qint64> rowids;
    rowids.reserve(qsizetype(end - begin));
    for (size_t i = begin; i < end; ++i)
        rowids.append(entries[i]);
    return rowids;
}
