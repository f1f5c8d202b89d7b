/*
 * Converts a CacheMetadata to and from a JSON object with JsonReader and JsonWriter, using the
 * same five key names in both directions.
 */
#include "shared/persistence/CacheMetadata.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

CacheMetadata CacheMetadata::fromJson(const QJsonObject &object)
{
    // No read is wrapped, so whatever a required read throws reaches the caller and no partly
    // filled metadata is returned.
    const JsonReader r(object);
    CacheMetadata metadata;
    metadata.playlistId = r.requiredString("playlistId"_L1);
    metadata.timestamp = r.requiredDate("timestamp"_L1);
    metadata.channelsCount = r.requiredInt("channelsCount"_L1);
    metadata.moviesCount = r.requiredInt("moviesCount"_L1);
    metadata.seriesCount = r.requiredInt("seriesCount"_L1);
    return metadata;
}

QJsonObject CacheMetadata::toJson() const
{
    JsonWriter w;
    w.put("playlistId"_L1, playlistId)
        .put("timestamp"_L1, timestamp)
        .put("channelsCount"_L1, channelsCount)
        .put("moviesCount"_L1, moviesCount)
        .put("seriesCount"_L1, seriesCount);
    return w.take();
}
