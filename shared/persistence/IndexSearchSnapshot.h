#pragma once

#include "shared/persistence/IndexSearchLayout.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

// The search columns of one built film or series index file, read into
// memory (a few megabytes for 150,000 films) and kept while the file is the
// same build: searches, their counts and their pages are then worked out
// here instead of by reading every row. A rebuild writes a new file with a
// new build id, so a snapshot never outlives the rows it describes.
//
// Results match the SQL reads of the main table: rows whose folded name
// contains the folded search text (as plain text), one entry per stream id
// (its first matching row), ties by rowid.
class IndexSearchSnapshot final
{
public:
    // The snapshot of the file open on `connection`, from the process-wide
    // cache or read now; none when the file has no complete search tables
    // (an older or an empty file). Throws StoreError.
    static std::shared_ptr<const IndexSearchSnapshot> of(
        sqlite3 *connection, const char *prefix, const QString &file);
    // Whether the file open on `connection` has complete search tables.
    static bool hasSearchTables(sqlite3 *connection);
    // For each of `streamIds`, in that order, the rowid of its entry (its
    // first row; 0 when no row has it), found by binary search in the
    // file's sorted stream ids without reading the rest of the snapshot.
    // None when the file has search tables without those columns (built by
    // an older version). Throws StoreError.
    static std::optional<std::vector<quint32>> entryRowids(
        sqlite3 *connection, const char *prefix, const QList<qint64> &streamIds);

    // The rowids (ascending) of the rows whose folded name contains
    // `folded` (UTF-8; empty: every row) and, when `categoryId` is set and
    // not empty, whose category is that one.
    std::vector<quint32> matchingRows(
        sqlite3 *connection, const QByteArray &folded, const std::optional<QString> &categoryId) const;

    // The rowids (ascending) of the rows whose folded name is `folded`;
    // looked up by the name's hash, not by reading every name.
    std::vector<quint32> rowsNamed(const QByteArray &folded) const;

    // Distinct stream ids among the rows.
    qint64 countEntries(const std::vector<quint32> &rows) const;
    // Category id -> distinct stream ids among the rows that have one.
    QHash<QString, qint64> categoryCounts(const std::vector<quint32> &rows) const;
    // The rowids of one page of entries in page order `sort` (0 to 4).
    QList<qint64> page(const std::vector<quint32> &rows, int sort, qint64 limit, qint64 offset) const;

    qsizetype rowCount() const { return qsizetype(m_streams.size()); }

private:
    IndexSearchSnapshot() = default;
    static std::shared_ptr<const IndexSearchSnapshot> read(sqlite3 *connection, const char *prefix);

    // The rows (ascending) of the text's trigram with the shortest list:
    // every row whose name contains the text is among them; the caller
    // checks the names themselves. None when a trigram of the text is in no
    // name.
    std::vector<quint32> trigramCandidates(sqlite3 *connection, const QByteArray &folded) const;
    bool nameContains(quint32 rowid, const QByteArray &folded) const;
    std::string_view nameOf(quint32 rowid) const;
    static quint64 nameHash(std::string_view name);

    QByteArray m_prefix;
    QByteArray m_buildId;
    QByteArray m_names;
    std::vector<quint32> m_nameOffsets;
    // (hash of the name, rowid) of every row, in that order.
    struct NameKey
    {
        quint64 hash;
        quint32 rowid;
        friend bool operator<(const NameKey &a, const NameKey &b)
        {
            return a.hash != b.hash ? a.hash < b.hash : a.rowid < b.rowid;
        }
    };
    std::vector<NameKey> m_nameKeys;
    std::vector<quint32> m_streams;
    std::vector<quint32> m_categories;
    std::vector<quint32> m_pairLeaders;
    std::array<std::vector<quint32>, IndexSearchLayout::sortCount> m_ranks; // [0] unused: rowid order
    QStringList m_categoryIds;
    QHash<QString, quint32> m_categoryNumbers;
    quint32 m_streamCount = 0;
};
