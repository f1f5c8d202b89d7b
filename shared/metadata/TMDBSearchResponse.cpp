/*
 * Converts search results and result pages between TMDB JSON and records. Films and series share
 * one result record, so title and name, the two original names and both kinds of date are all
 * optional, and media_type tells the kinds apart when the response gives it. listFromJson and
 * listToJson handle a bare array of results, and TMDBSearchResponse wraps one page of them with
 * its number and optional totals.
 */
#include "TMDBSearchResponse.h"

#include "shared/model/JsonReader.h"
#include "shared/model/JsonWriter.h"

using namespace Qt::StringLiterals;

TMDBSearchResult TMDBSearchResult::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBSearchResult s;
    // id is the only required key of a result; everything else stays absent when missing.
    s.id = r.requiredInt("id"_L1);
    s.title = r.optionalString("title"_L1);
    s.name = r.optionalString("name"_L1);
    s.originalTitle = r.optionalString("original_title"_L1);
    s.originalName = r.optionalString("original_name"_L1);
    s.overview = r.optionalString("overview"_L1);
    s.posterPath = r.optionalString("poster_path"_L1);
    s.backdropPath = r.optionalString("backdrop_path"_L1);
    s.releaseDate = r.optionalString("release_date"_L1);
    s.firstAirDate = r.optionalString("first_air_date"_L1);
    s.voteAverage = r.optionalDouble("vote_average"_L1);
    s.voteCount = r.optionalInt("vote_count"_L1);
    s.popularity = r.optionalDouble("popularity"_L1);
    // genre_ids is read as a list of integers and stays absent, not empty, when the key is
    // missing.
    s.genreIds = r.optionalIntList("genre_ids"_L1);
    s.adult = r.optionalBool("adult"_L1);
    s.mediaType = r.optionalString("media_type"_L1);
    return s;
}

QJsonObject TMDBSearchResult::toJson() const
{
    JsonWriter w;
    w.put("id"_L1, id);
    w.putOptional("title"_L1, title);
    w.putOptional("name"_L1, name);
    w.putOptional("original_title"_L1, originalTitle);
    w.putOptional("original_name"_L1, originalName);
    w.putOptional("overview"_L1, overview);
    w.putOptional("poster_path"_L1, posterPath);
    w.putOptional("backdrop_path"_L1, backdropPath);
    w.putOptional("release_date"_L1, releaseDate);
    w.putOptional("first_air_date"_L1, firstAirDate);
    w.putOptional("vote_average"_L1, voteAverage);
    w.putOptional("vote_count"_L1, voteCount);
    w.putOptional("popularity"_L1, popularity);
    w.putOptional("genre_ids"_L1, genreIds);
    w.putOptional("adult"_L1, adult);
    w.putOptional("media_type"_L1, mediaType);
    return w.take();
}

QList<TMDBSearchResult> TMDBSearchResult::listFromJson(const QJsonArray &array)
{
    return JsonReader::decodeArray<TMDBSearchResult>(array);
}

QJsonArray TMDBSearchResult::listToJson(const QList<TMDBSearchResult> &list)
{
    return JsonWriter::encodeArray(list);
}

TMDBSearchResponse TMDBSearchResponse::fromJson(const QJsonObject &object)
{
    const JsonReader r(object);
    TMDBSearchResponse s;
    // page and results use the required reads, while the two totals are optional.
    s.page = r.requiredInt("page"_L1);
    s.results = r.requiredRecordList<TMDBSearchResult>("results"_L1);
    s.totalPages = r.optionalInt("total_pages"_L1);
    s.totalResults = r.optionalInt("total_results"_L1);
    return s;
}

QJsonObject TMDBSearchResponse::toJson() const
{
    JsonWriter w;
    w.put("page"_L1, page);
    // results is always written, even when empty, because fromJson requires the key; the totals
    // appear only when present.
    w.put("results"_L1, JsonWriter::encodeArray(results));
    w.putOptional("total_pages"_L1, totalPages);
    w.putOptional("total_results"_L1, totalResults);
    return w.take();
}
