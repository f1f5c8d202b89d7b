/*
 * Reads the catalogue records behind history entries from the channel, film and series index
 * files, keyed by id or stream id. Each read opens a store on the given file. Any std::exception
 * from the read yields an empty map, so the caller keeps only its own records. Duplicate keys keep
 * the first row returned. streamId checks an entry's itemId character by character before
 * converting it.
 */
#include "HistoryIndexLookup.h"

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/MovieIndexStore.h"
#include "shared/persistence/SeriesIndexStore.h"

namespace {

// Shared by films and series: Record needs a streamId field, and Store needs a constructor taking
// the path and a fetchByStreamIds method.
template<typename Record, typename Store>
QHash<qint64, Record> byStreamId(const QString &file, const QList<qint64> &streamIds)
{
    QList<Record> rows;
    try {
        rows = Store(file).fetchByStreamIds(streamIds);
    } catch (const std::exception &) {
        return {}; // an unreadable index: the view model's records remain
    }
    QHash<qint64, Record> found;
    found.reserve(rows.size());
    // Rows with stream ids 7, 7 and 9 give two entries, and the first row with 7 is kept.
    for (Record &record : rows) {
        if (!found.contains(record.streamId))
            found.insert(record.streamId, std::move(record));
    }
    return found;
}

} // namespace

namespace HistoryIndexLookup {

QHash<QString, Channel> channelsById(const QString &file, const QStringList &ids)
{
    QList<Channel> rows;
    try {
        rows = ChannelIndexStore(file).fetchChannels(ids);
    } catch (const std::exception &) {
        return {};
    }
    QHash<QString, Channel> found;
    found.reserve(rows.size());
    for (Channel &channel : rows) {
        // insert alone would let a later duplicate replace the first, so the contains check keeps
        // the earliest row.
        if (!found.contains(channel.id))
            found.insert(channel.id, std::move(channel));
    }
    return found;
}

QHash<qint64, Movie> moviesByStreamId(const QString &file, const QList<qint64> &streamIds)
{
    return byStreamId<Movie, MovieIndexStore>(file, streamIds);
}

QHash<qint64, Series> seriesByStreamId(const QString &file, const QList<qint64> &streamIds)
{
    return byStreamId<Series, SeriesIndexStore>(file, streamIds);
}

std::optional<qint64> streamId(const std::optional<QString> &itemId)
{
    if (!itemId || itemId->isEmpty())
        return std::nullopt;
    const QString &text = *itemId;
    // One leading sign is allowed, but a lone "+" or "-" leaves no digits and gives nullopt.
    qsizetype start = (text.front() == u'+' || text.front() == u'-') ? 1 : 0;
    if (start == text.size())
        return std::nullopt;
    // Every remaining character must be an ASCII digit, so "12a", " 12" or "1.5" give nullopt.
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // The plus sign is dropped before converting. ok turns false when the digits exceed 64 bits,
    // for example "9223372036854775808".
    const qint64 value = (text.front() == u'+' ? text.mid(1) : text).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace HistoryIndexLookup
