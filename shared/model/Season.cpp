/*
 * Converts Season to and from JSON, with keys equal to the field names. The episodes are read as a
 * nested list of Episode records and written back as one. Unlike Movie and Series, this file makes
 * no TextBounds call.
 */
#include "shared/model/Season.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

Season Season::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    Season s;
    s.id = r.requiredString("id"_L1);
    s.airDate = r.optionalString("airDate"_L1);
    s.episodeCount = r.requiredInt("episodeCount"_L1);
    s.name = r.requiredString("name"_L1);
    s.overview = r.optionalString("overview"_L1);
    s.posterPath = r.optionalString("posterPath"_L1);
    s.seasonNumber = r.requiredInt("seasonNumber"_L1);
    // A missing "episodes" key stays none, which is not the same as an empty list. toJson writes
    // the field back through putOptional.
    s.episodes = r.optionalRecordList<Episode>("episodes"_L1);
    return s;
}

QJsonObject Season::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id)
        .putOptional("airDate"_L1, airDate)
        .put("episodeCount"_L1, episodeCount)
        .put("name"_L1, name)
        .putOptional("overview"_L1, overview)
        .putOptional("posterPath"_L1, posterPath)
        .put("seasonNumber"_L1, seasonNumber)
        .putOptional("episodes"_L1, episodes);
    return w.take();
}
