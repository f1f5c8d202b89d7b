/*
 * Builds and caches an in-memory copy of a built channel index's rowids, folded names and
 * categories, and answers searches from it. markBuild stores a random id in a file while it is
 * built. of() reads that id and returns the cached snapshot for the same file and id, or reads a
 * new one with read(). The cache is a process-wide list guarded by cacheMutex, most recently used
 * first, with at most cacheSize entries and one per file. matchingRows scans the joined names
 * once; categoryCounts and page work on the row indexes it returns.
 */
#include "shared/persistence/ChannelSearchSnapshot.h"

#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>
#include <list>
#include <string_view>

namespace {

// A cached snapshot is reused only when both the file and its build id match.
struct CachedSnapshot
{
    QString file;
    QByteArray buildId;
    std::shared_ptr<const ChannelSearchSnapshot> snapshot;
};

// One per channel index in use, and a spare for a playlist switch.
constexpr size_t cacheSize = 2;
QMutex cacheMutex;
std::list<CachedSnapshot> cache;

// Views the bytes as a string_view so find and compare work on them byte by byte.
std::string_view text(QByteArrayView bytes)
{
    return std::string_view(bytes.data(), size_t(bytes.size()));
}

} // namespace

void ChannelSearchSnapshot::markBuild(sqlite3 *connection)
{
    // A plain CREATE TABLE fails if the table already exists, so this expects a file not yet
    // marked.
    SQLiteIndexDatabase::execute("CREATE TABLE channel_search_build (id BLOB NOT NULL)", connection);
    QByteArray id(16, Qt::Uninitialized);
    // Sixteen bytes, filled as four 32-bit words from the system generator.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(id.data()), 4);
    const auto statement
        = SQLiteIndexDatabase::prepare("INSERT INTO channel_search_build (id) VALUES (?)", connection);
    SQLiteIndexDatabase::bindBlob(statement, 1, id);
    SQLiteIndexDatabase::stepDone(statement);
}

std::shared_ptr<const ChannelSearchSnapshot> ChannelSearchSnapshot::of(
    sqlite3 *connection, const QString &file)
{
    QByteArray buildId;
    {
        // Checks that the table exists first, so a file built without a mark yields no snapshot
        // rather than an SQL error.
        const auto exists = SQLiteIndexDatabase::prepare(
            "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'channel_search_build'", connection);
        if (!SQLiteIndexDatabase::step(exists))
            return nullptr;
        const auto statement
            = SQLiteIndexDatabase::prepare("SELECT id FROM channel_search_build", connection);
        if (!SQLiteIndexDatabase::step(statement))
            return nullptr;
        const void *blob = sqlite3_column_blob(statement, 0);
        buildId = QByteArray(static_cast<const char *>(blob), sqlite3_column_bytes(statement, 0));
    }
    // An empty id counts as no build.
    if (buildId.isEmpty())
        return nullptr;
    {
        QMutexLocker lock(&cacheMutex);
        for (auto it = cache.begin(); it != cache.end(); ++it) {
            if (it->file == file && it->buildId == buildId) {
                // Moves the hit to the front so the least recently used entry is the one dropped.
                cache.splice(cache.begin(), cache, it);
                return cache.front().snapshot;
            }
        }
    }
    // Read outside the lock. Two threads may read the same build; the later insert then replaces
    // the earlier entry.
    std::shared_ptr<const ChannelSearchSnapshot> snapshot = read(connection);
    QMutexLocker lock(&cacheMutex);
    // Drops any older build of this file before adding the new one, then trims the list to
    // cacheSize.
    std::erase_if(cache, [&](const CachedSnapshot &cached) { return cached.file == file; });
    cache.push_front({ file, buildId, snapshot });
    if (cache.size() > cacheSize)
        cache.pop_back();
    return snapshot;
}

std::shared_ptr<const ChannelSearchSnapshot> ChannelSearchSnapshot::read(sqlite3 *connection)
{
    std::shared_ptr<ChannelSearchSnapshot> snapshot(new ChannelSearchSnapshot);
    // A built file is never written again (a rebuild replaces it).
    const auto statement = SQLiteIndexDatabase::prepare(
        "SELECT rowid, normalized_name, category_id FROM channel_index ORDER BY rowid", connection);
    // Offsets start at 0 and each row appends its end, so row r's name spans offsets[r] to
    // offsets[r+1]. Names "ab" and "cde" give "abcde" with offsets [0, 2, 5].
    snapshot->m_nameOffsets.push_back(0);
    while (SQLiteIndexDatabase::step(statement)) {
        snapshot->m_rowids.push_back(sqlite3_column_int64(statement, 0));
        const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
        snapshot->m_names.append(name, sqlite3_column_bytes(statement, 1));
        snapshot->m_nameOffsets.push_back(quint32(snapshot->m_names.size()));
        quint32 category = noCategory;
        // Category ids are numbered by first appearance; NULL becomes noCategory.
        if (sqlite3_column_type(statement, 2) != SQLITE_NULL) {
            const auto *id = reinterpret_cast<const char *>(sqlite3_column_text(statement, 2));
            const QString categoryId = QString::fromUtf8(id, sqlite3_column_bytes(statement, 2));
            const auto it = snapshot->m_categoryNumbers.constFind(categoryId);
            if (it != snapshot->m_categoryNumbers.constEnd()) {
                category = *it;
            } else {
                category = quint32(snapshot->m_categoryIds.size());
                snapshot->m_categoryNumbers.insert(categoryId, category);
                snapshot->m_categoryIds.append(categoryId);
            }
        }
        snapshot->m_categories.push_back(category);
    }
    return snapshot;
}

QByteArrayView ChannelSearchSnapshot::name(quint32 row) const
{
    return QByteArrayView(
        m_names.constData() + m_nameOffsets[row], m_nameOffsets[row + 1] - m_nameOffsets[row]);
}

std::vector<quint32> ChannelSearchSnapshot::matchingRows(
    const QByteArray &folded, const std::optional<QString> &categoryId, const QString &uncategorized) const
{
    std::optional<quint32> category;
    if (categoryId && !categoryId->isEmpty()) {
        if (*categoryId == uncategorized) {
            category = noCategory;
        } else {
            const auto it = m_categoryNumbers.constFind(*categoryId);
            // An id this file never holds matches nothing, so no scan runs.
            if (it == m_categoryNumbers.constEnd())
                return {};
            category = *it;
        }
    }
    // One pass over all the names: each hit is placed in its row, and the
    // search goes on after that row.
    std::vector<quint32> rows;
    const std::string_view all = text(m_names);
    const std::string_view term = text(folded);
    size_t at = all.find(term);
    while (at != std::string_view::npos) {
        // upper_bound finds the first name starting after the hit; the row before it holds the
        // hit's first byte.
        const auto next = std::upper_bound(m_nameOffsets.begin(), m_nameOffsets.end(), quint32(at));
        const auto row = quint32(next - m_nameOffsets.begin() - 1);
        // A hit that crosses into the next name is no match, and the search resumes one byte
        // later. With "ab", "cde" and term "bc", the hit at 1 ends at 3, past 2, so it is skipped.
        // Term "c" hits at 2 in row 1, is kept, and the search resumes at 5.
        if (at + term.size() <= m_nameOffsets[row + 1]) {
            if (!category || m_categories[row] == *category)
                rows.push_back(row);
            at = all.find(term, m_nameOffsets[row + 1]);
        } else {
            at = all.find(term, at + 1);
        }
    }
    return rows;
}

QHash<QString, qint64> ChannelSearchSnapshot::categoryCounts(
    const std::vector<quint32> &rows, const QString &uncategorized) const
{
    std::vector<qint64> counts(size_t(m_categoryIds.size()), 0);
    qint64 withoutCategory = 0;
    for (const quint32 row : rows) {
        if (m_categories[row] == noCategory)
            ++withoutCategory;
        else
            ++counts[m_categories[row]];
    }
    QHash<QString, qint64> result;
    if (withoutCategory > 0)
        result.insert(uncategorized, withoutCategory);
    for (qsizetype i = 0; i < m_categoryIds.size(); ++i) {
        if (counts[size_t(i)] > 0)
            result.insert(m_categoryIds.at(i), counts[size_t(i)]);
    }
    return result;
}

QList<qint64> ChannelSearchSnapshot::page(
    std::vector<quint32> rows, int nameOrder, qint64 limit, qint64 offset) const
{
    // The offset is clamped into the rows, and a negative limit runs to the end. With 12 rows,
    // offset 10 and limit 5 give rows 10 and 11.
    const size_t begin = size_t(std::clamp<qint64>(offset, 0, qint64(rows.size())));
    const size_t end
        = limit < 0 ? rows.size() : size_t(std::min<qint64>(qint64(begin) + limit, qint64(rows.size())));
    if (begin >= end)
        return {};
    if (nameOrder != 0) {
        // Rows are in rowid order: ties keep it.
        const auto byName = [&](quint32 a, quint32 b) {
            const int order = text(name(a)).compare(text(name(b)));
            if (order != 0)
                return nameOrder > 0 ? order < 0 : order > 0;
            return a < b;
        };
        // Only the first `end` rows need ordering, since the rows before `begin` decide which rows
        // the page holds: offset 20 with limit 10 sorts 30.
        std::partial_sort(rows.begin(), rows.begin() + qsizetype(end), rows.end(), byName);
    }
    QList<qint64> rowids;
    rowids.reserve(qsizetype(end - begin));
    for (size_t i = begin; i < end; ++i)
        rowids.append(m_rowids[rows[i]]);
    return rowids;
}
