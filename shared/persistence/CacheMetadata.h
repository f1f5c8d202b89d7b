#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// What "cache_metadata.json" of a playlist's cache directory records about
// the catalogue saved there: whose it is (`playlistId` holds the playlist's
// scope key, not its UUID), when any kind was saved last and how many items
// of each kind were saved. All five keys are required when reading.
struct CacheMetadata
{
    QString playlistId;
    QDateTime timestamp;
    qint64 channelsCount = 0;
    qint64 moviesCount = 0;
    qint64 seriesCount = 0;

    static CacheMetadata fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
