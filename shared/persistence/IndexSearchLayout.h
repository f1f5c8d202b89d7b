#pragma once

#include "shared/persistence/LargeBuffer.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <sqlite3.h>

#include <array>
#include <optional>
#include <vector>

// What the film and series index files hold beside their main table, so
// that searches, counts and deep pages need not read every row:
//
// - <prefix>_order: per page order, the rowids of the entries (the first
//   row of each stream id) in that order, as 32-bit little-endian numbers;
//   a page is a slice of it;
// - <prefix>_category_count: per category id, its number of distinct
//   stream ids, and the category's number in the row columns;
// - <prefix>_trigram: per trigram of the folded names, the rowids of the
//   rows whose folded name holds it, ascending;
// - <prefix>_column: per row (rowid - 1), the columns a search reads: the
//   folded names, the dense number of the stream id, the category number,
//   the first row with the same stream id and category, and the row's place
//   in each page order; and, for the reads by stream id, the stream ids of
//   the entries in ascending order (64-bit little-endian) beside each one's
//   rowid (files built before these two columns answer those reads from an
//   index of the table on stream_id instead).
//
// They are written by the build, from the facts of the rows in rowid order
// (rowids are 1, 2, 3, ... in a new file), and marked complete by the
// file's user_version.
class IndexSearchLayout final
{
public:
    // The user_version of a file whose search tables are complete.
    static constexpr int fileVersion = SQLiteIndexDatabase::completeFileVersion;
    // The page orders: the provider's order, newest, rating either way, name.
    static constexpr int sortCount = 5;
    static constexpr quint32 noCategory = 0xFFFFFFFFu;

    enum Column : int {
        buildId = 1,
        names,
        nameOffsets,
        streams,
        categories,
        pairLeaders,
        firstRank, // then one per page order after the provider's
        entryStreamIds = firstRank + sortCount - 1,
        entryRowids,
    };

    // One row of the main table as the orders and searches see it. The
    // texts are views: their bytes outlive the computation.
    struct RowFacts
    {
        qint64 streamId = 0;
        std::optional<QByteArrayView> categoryId;
        double rating = 0;
        QByteArrayView added; // empty for none
        QByteArrayView name;
        QByteArrayView normalizedName;
    };

    // Works the tables out from `rows` (rowid order), on the thread pool in
    // part; no database is touched, so it runs beside the writing of the
    // rows.
    using Rows = LargeBuffer::Vector<RowFacts>;
    static IndexSearchLayout compute(const Rows &rows);
    // Creates the tables for `prefix` (e.g. "movie") in the connection's
    // open transaction, fills them and marks the file complete; throws
    // StoreError.
    void write(sqlite3 *connection, const char *prefix) const;

    // "<prefix>_<suffix>".
    static QByteArray tableName(const char *prefix, const char *suffix);

    // Compares two names as SQLite's NOCASE collation does (ASCII letters
    // folded, bytes otherwise; a NUL byte in both ends the comparison of
    // the bytes, and the longer name is then the greater).
    static int compareNoCase(QByteArrayView left, QByteArrayView right);


    // The rows of each trigram: the trigram keys ascending, and the rows of
    // keys[i] (ascending) at [ends[i - 1], ends[i]) of `rows`.
    struct Postings
    {
        std::vector<quint64> keys;
        std::vector<quint32> ends;
        LargeBuffer::Vector<quint32> rows;
    };
    // Little-endian 32-bit numbers from bytes.
    static std::vector<quint32> unpacked(const void *bytes, qsizetype size);

private:
    QByteArray m_names;
    std::vector<quint32> m_nameOffsets;
    std::vector<quint32> m_streams;
    std::vector<quint32> m_categories;
    std::vector<quint32> m_pairLeaders;
    std::vector<QByteArray> m_categoryIds;
    std::vector<qint64> m_categoryEntries;
    std::array<std::vector<quint32>, sortCount> m_ranks; // [0] unused: rowid order
    std::array<std::vector<quint32>, sortCount> m_orders; // entry rowids per order
    std::vector<qint64> m_entryStreamIds; // ascending
    std::vector<quint32> m_entryRowids; // of m_entryStreamIds
    Postings m_postings;
};
