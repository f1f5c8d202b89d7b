#pragma once

#include "shared/model/Channel.h"
#include "shared/persistence/IndexQuerySort.h"
#include "shared/persistence/SQLiteIndexDatabase.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The live channels of one playlist in "channel_index.sqlite" (table
// channel_index, one row per channel id, the channel's JSON as payload), for
// paged, sorted, searched and per-category reads without loading the
// catalogue file. A search in a file this store built is answered from an
// in-memory copy of its names (ChannelSearchSnapshot).
//
// Every call opens its own connection and may run on any thread, also at the
// same time as a rebuild of the same file: readers see the index before the
// rebuild or after it, never a half. Errors: SQLiteIndexDatabase::StoreError
// (open failure "Kanal index'i açılamadı", or SQLite's message),
// JsonDecodeError for a stored payload that no longer decodes, JsonEncodeError
// for a channel that cannot be written.
class ChannelIndexStore final
{
public:
    // The category id that stands for channels without a category.
    static const QString uncategorizedCategoryId; // "__uncategorized__"

    explicit ChannelIndexStore(QString databaseURL);

    // True when the index holds at least one channel.
    bool hasData() const;
    // Replaces the whole index with `channels` (positions are list indexes;
    // a later channel with the same id replaces the earlier one). All or
    // nothing: on failure the previous rows stay.
    void replaceAll(const QList<Channel> &channels) const;

    // Channels of the category (none or empty: all; "__uncategorized__":
    // those without one) whose folded name contains the folded search text.
    qint64 count(const std::optional<QString> &categoryId, const QString &searchText) const;
    // Category id -> number of matching channels; channels without a
    // category under "__uncategorized__".
    QHash<QString, qint64> categoryCounts(const QString &searchText) const;
    QList<Channel> fetchPage(const std::optional<QString> &categoryId, const QString &searchText,
        ChannelQuerySort sort, qint64 limit, qint64 offset) const;
    // Up to `limit` channels of the category in saved order, with the given
    // channel about in the middle (or from the top near the start); empty
    // when the id has no row.
    QList<Channel> fetchPageAround(
        const QString &channelId, const std::optional<QString> &categoryId, qint64 limit) const;
    // The channels with the given ids, in the order of `ids` (missing ids
    // skipped, repeated ids repeated). An empty list opens nothing.
    QList<Channel> fetchChannels(const QStringList &ids) const;

    const SQLiteIndexDatabase &database() const { return m_database; }

private:
    // Opens a connection, makes sure of the schema and runs `body`.
    template<typename Body> auto read(Body &&body) const;
    const QString &file() const { return m_database.databaseURL(); }

    SQLiteIndexDatabase m_database;
};
