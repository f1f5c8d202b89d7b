#pragma once

#include "shared/model/TextBounds.h"

#include <QFile>
#include <QLatin1StringView>
#include <QList>
#include <QString>

// Writes a whole catalogue into an index database file (`Store` is
// ChannelIndexStore, MovieIndexStore or SeriesIndexStore). A file that is no
// index at all (damaged, or something else under its name) is removed with
// its journal files and written anew once: the catalogue in hand replaces
// every row anyway. Throws what the store throws on the second attempt.
namespace IndexFileWriter {

inline void discard(const QString &file)
{
    for (const char *suffix : { "", "-wal", "-shm", "-journal" })
        QFile::remove(file + QLatin1StringView(suffix));
}

template<typename Store, typename Record> void replaceAll(const QString &file, const QList<Record> &given)
{
    const QList<Record> records = TextBounds::bounded(given);
    const Store store(file);
    try {
        store.replaceAll(records);
    } catch (...) {
        discard(file);
        store.replaceAll(records);
    }
}

} // namespace IndexFileWriter
