#pragma once

#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Series.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How a history entry finds its catalogue record: the index reads of one
// lookup (run off the main thread; a failing index gives nothing) and the
// stream id a film or series entry carries.
namespace HistoryIndexLookup {

// The channels of the index at `file` with those ids, by id (the first row
// of an id wins).
QHash<QString, Channel> channelsById(const QString &file, const QStringList &ids);
// The films / series of the index at `file` with those stream ids, by
// stream id (the first row of a stream id wins).
QHash<qint64, Movie> moviesByStreamId(const QString &file, const QList<qint64> &streamIds);
QHash<qint64, Series> seriesByStreamId(const QString &file, const QList<qint64> &streamIds);

// A film or series entry's `itemId` as a stream id: decimal digits with an
// optional leading sign, within 64 bits; none for anything else (blanks
// included).
std::optional<qint64> streamId(const std::optional<QString> &itemId);

// The first record of `lists`, in order, whose stream id is `id`.
template<typename Record>
std::optional<Record> firstWithStreamId(qint64 id, std::initializer_list<const QList<Record> *> lists)
{
    for (const QList<Record> *list : lists) {
        for (const Record &record : *list) {
            if (record.streamId == id)
                return record;
        }
    }
    return std::nullopt;
}

} // namespace HistoryIndexLookup
