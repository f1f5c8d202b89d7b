/*
 * Converts one series episode between TMDB's JSON object and TMDBEpisodeDetail, under the same
 * keys both ways.
 */
#include "TMDBEpisodeDetail.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

TMDBEpisodeDetail TMDBEpisodeDetail::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBEpisodeDetail e;
    // id, episode_number and season_number use the required reads; every other key is optional and
    // stays absent when missing.
    e.id = r.requiredInt("id"_L1);
    e.name = r.optionalString("name"_L1);
    e.overview = r.optionalString("overview"_L1);
    e.episodeNumber = r.requiredInt("episode_number"_L1);
    e.seasonNumber = r.requiredInt("season_number"_L1);
    e.airDate = r.optionalString("air_date"_L1);
    e.stillPath = r.optionalString("still_path"_L1);
    e.voteAverage = r.optionalDouble("vote_average"_L1);
    e.voteCount = r.optionalInt("vote_count"_L1);
    e.runtime = r.optionalInt("runtime"_L1);
    return e;
}

QJsonObject TMDBEpisodeDetail::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id);
    w.putOptional("name"_L1, name);
    w.putOptional("overview"_L1, overview);
    // The required numbers are always written, while each optional field is written only when
    // present, matching what fromJson accepts.
    w.put("episode_number"_L1, episodeNumber);
    w.put("season_number"_L1, seasonNumber);
    w.putOptional("air_date"_L1, airDate);
    w.putOptional("still_path"_L1, stillPath);
    w.putOptional("vote_average"_L1, voteAverage);
    w.putOptional("vote_count"_L1, voteCount);
    w.putOptional("runtime"_L1, runtime);
    return w.take();
}
