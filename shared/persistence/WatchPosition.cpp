/*
 * Converts one saved playback position to and from a JSON object through JsonReader and
 * JsonWriter. The key, position and update date are required, and the duration is optional both
 * when reading and when writing.
 */
#include "shared/persistence/WatchPosition.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

#include <cmath>

using namespace Qt::StringLiterals;

bool WatchPosition::hasFiniteTimes() const
{
    // An absent duration passes; only a present one must be finite.
    return std::isfinite(position) && (!duration || std::isfinite(*duration));
}

WatchPosition WatchPosition::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    WatchPosition position;
    position.id = r.requiredString("id"_L1);
    position.position = r.requiredDouble("position"_L1);
    position.duration = r.optionalDouble("duration"_L1);
    position.updatedAt = r.requiredDate("updatedAt"_L1);
    return position;
}

QJsonObject WatchPosition::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .put("position"_L1, position)
        .putOptional("duration"_L1, duration)
        .put("updatedAt"_L1, updatedAt);
    return w.take();
}
