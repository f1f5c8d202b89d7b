/*
 * Converts a series detail record to and from the JSON object TMDB sends, using the JsonReader and
 * JsonWriter helpers with the server's snake_case key names, and offers four display helpers. Each
 * helper hands one field to a shared TMDBRecordText function: the first-air date for the year,
 * genres for the genre line, credits for the leading cast, and videos for the trailer key.
 * fromJson and toJson use the same key for every field. A record written by toJson can therefore
 * be read back by fromJson, which is how TMDBService keeps series details in its disk cache.
 */
#include "TMDBSeriesDetail.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

// Works from `firstAirDate` only. `lastAirDate` plays no part in the year.
std::optional<QString> TMDBSeriesDetail::firstAirYear() const
{
    return TMDBRecordText::yearOf(firstAirDate);
}

std::optional<QString> TMDBSeriesDetail::genreText() const
{
    return TMDBRecordText::genreText(genres);
}

// Gives whatever TMDBRecordText picks from `credits`. A detail fetched without the appended parts
// has no credits to pick from.
QList<TMDBCastMember> TMDBSeriesDetail::topCast() const
{
    return TMDBRecordText::topCast(credits);
}

std::optional<QString> TMDBSeriesDetail::trailerKey() const
{
    return TMDBRecordText::trailerKey(videos);
}

TMDBSeriesDetail TMDBSeriesDetail::fromJson(const QJsonObject &object)
{
    // Only `id` and `name` go through the required readers. Every other key fills a std::optional
    // field, including the four appended parts `credits`, `videos`, `similar` and
    // `recommendations`.
    const JsonReader r(object);
    TMDBSeriesDetail d;
    d.id = r.requiredInt("id"_L1);
    d.name = r.requiredString("name"_L1);
    d.originalName = r.optionalString("original_name"_L1);
    d.tagline = r.optionalString("tagline"_L1);
    d.overview = r.optionalString("overview"_L1);
    d.posterPath = r.optionalString("poster_path"_L1);
    d.backdropPath = r.optionalString("backdrop_path"_L1);
    d.firstAirDate = r.optionalString("first_air_date"_L1);
    d.lastAirDate = r.optionalString("last_air_date"_L1);
    d.numberOfSeasons = r.optionalInt("number_of_seasons"_L1);
    d.numberOfEpisodes = r.optionalInt("number_of_episodes"_L1);
    d.episodeRunTime = r.optionalIntList("episode_run_time"_L1);
    d.voteAverage = r.optionalDouble("vote_average"_L1);
    d.voteCount = r.optionalInt("vote_count"_L1);
    d.status = r.optionalString("status"_L1);
    d.type = r.optionalString("type"_L1);
    // The nested lists and records are built by each record type's own reader, so their key names
    // are set in those types and not here.
    d.genres = r.optionalRecordList<TMDBGenre>("genres"_L1);
    d.networks = r.optionalRecordList<TMDBNetwork>("networks"_L1);
    d.productionCompanies = r.optionalRecordList<TMDBProductionCompany>("production_companies"_L1);
    d.createdBy = r.optionalRecordList<TMDBCreator>("created_by"_L1);
    d.credits = r.optionalRecord<TMDBCredits>("credits"_L1);
    d.videos = r.optionalRecord<TMDBVideosResponse>("videos"_L1);
    d.similar = r.optionalRecord<TMDBSearchResponse>("similar"_L1);
    d.recommendations = r.optionalRecord<TMDBSearchResponse>("recommendations"_L1);
    return d;
}

QJsonObject TMDBSeriesDetail::toJson() const
{
    JsonWriter w;
    // put returns the writer, so the two mandatory fields are chained. Every field that may be
    // absent goes through putOptional below.
    w.put("id"_L1, id).put("name"_L1, name);
    w.putOptional("original_name"_L1, originalName);
    w.putOptional("tagline"_L1, tagline);
    w.putOptional("overview"_L1, overview);
    w.putOptional("poster_path"_L1, posterPath);
    w.putOptional("backdrop_path"_L1, backdropPath);
    w.putOptional("first_air_date"_L1, firstAirDate);
    w.putOptional("last_air_date"_L1, lastAirDate);
    w.putOptional("number_of_seasons"_L1, numberOfSeasons);
    w.putOptional("number_of_episodes"_L1, numberOfEpisodes);
    w.putOptional("episode_run_time"_L1, episodeRunTime);
    w.putOptional("vote_average"_L1, voteAverage);
    w.putOptional("vote_count"_L1, voteCount);
    w.putOptional("status"_L1, status);
    w.putOptional("type"_L1, type);
    w.putOptional("genres"_L1, genres);
    w.putOptional("networks"_L1, networks);
    w.putOptional("production_companies"_L1, productionCompanies);
    w.putOptional("created_by"_L1, createdBy);
    w.putOptional("credits"_L1, credits);
    w.putOptional("videos"_L1, videos);
    w.putOptional("similar"_L1, similar);
    w.putOptional("recommendations"_L1, recommendations);
    // take hands over the built object. The writer is not used after this.
    return w.take();
}
