#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

// The searched columns of one built channel index file (rowids, folded
// names, category ids), read into memory once per build and kept while the
// file is the same build: a search keystroke then looks through about a
// megabyte of names instead of reading the name index three times (count,
// per-category counts, page). A build marks its file with a random build
// id; a file without one (an older or an empty file) has no snapshot and is
// read with SQL, with the same results.
//
// Results match the SQL reads: rows whose folded name contains the folded
// search text as plain text, in rowid order; names compared as bytes.
class ChannelSearchSnapshot final
{
public:
    // The table that holds a built file's build id.
    static constexpr const char *buildTable = "channel_search_build";

    // Writes a new build id into the file being built (inside its
    // transaction). Throws StoreError.
    static void markBuild(sqlite3 *connection);
    // The snapshot of the file open on `connection`, from the process-wide
    // cache or read now; none for a file without a build id. Throws
    // StoreError.
    static std::shared_ptr<const ChannelSearchSnapshot> of(sqlite3 *connection, const QString &file);

    // Indexes of the rows (rowid order) whose folded name contains `folded`
    // (UTF-8, not empty) and that are in the category: none or empty for
    // all, `uncategorized` for rows without one, else that id.
    std::vector<quint32> matchingRows(const QByteArray &folded, const std::optional<QString> &categoryId,
        const QString &uncategorized) const;
    // Category id -> rows among `rows`; rows without one under
    // `uncategorized` (a category whose id is that text counts instead).
    QHash<QString, qint64> categoryCounts(
        const std::vector<quint32> &rows, const QString &uncategorized) const;
    // The rowids of one page of `rows`: in rowid order, or by folded name
    // (ascending or descending) and then rowid.
    QList<qint64> page(
        std::vector<quint32> rows, int nameOrder, qint64 limit, qint64 offset) const; // 0, 1 or -1

private:
    ChannelSearchSnapshot() = default;
    static std::shared_ptr<const ChannelSearchSnapshot> read(sqlite3 *connection);
    QByteArrayView name(quint32 row) const;

    static constexpr quint32 noCategory = 0xFFFFFFFFu;

    std::vector<qint64> m_rowids;
    QByteArray m_names;
    std::vector<quint32> m_nameOffsets; // rows + 1
    std::vector<quint32> m_categories; // number in m_categoryIds, or noCategory
    QList<QString> m_categoryIds;
    QHash<QString, quint32> m_categoryNumbers;
};
