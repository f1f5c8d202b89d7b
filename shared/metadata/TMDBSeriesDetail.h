/*
 * Holds one series' details as decoded from TMDB, with each field that the server may leave out
 * kept as a std::optional. The appended parts reuse the common credit and video records and the
 * search response type. TMDBService caches this record per id and language.
 */
#pragma once

#include "TMDBCommonRecords.h"
#include "TMDBSearchResponse.h"

// A series' details, with the same four appended parts as a film.
struct TMDBSeriesDetail
{
    // Part of the cache keys TMDBService builds for this record, together with the language code.
    qint64 id = 0;
    // The one text field that is not optional.
    QString name;
    std::optional<QString> originalName;
    std::optional<QString> tagline;
    std::optional<QString> overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    std::optional<QString> firstAirDate;
    std::optional<QString> lastAirDate;
    std::optional<qint64> numberOfSeasons;
    std::optional<qint64> numberOfEpisodes;
    std::optional<QList<qint64>> episodeRunTime; // minutes
    std::optional<double> voteAverage;
    std::optional<qint64> voteCount;
    std::optional<QString> status;
    std::optional<QString> type;
    // Each list stays empty when the key is absent, which is distinct from an empty list the
    // server did send.
    std::optional<QList<TMDBGenre>> genres;
    std::optional<QList<TMDBNetwork>> networks;
    std::optional<QList<TMDBProductionCompany>> productionCompanies;
    std::optional<QList<TMDBCreator>> createdBy;
    // The four appended parts are filled only when the request asked for them with
    // append_to_response. A lite fetch asks for none.
    std::optional<TMDBCredits> credits;
    std::optional<TMDBVideosResponse> videos;
    // Full search-response pages, not bare result lists, so page counts are kept here.
    std::optional<TMDBSearchResponse> similar;
    std::optional<TMDBSearchResponse> recommendations;

    // The first four characters of `firstAirDate`, when it has that many.
    std::optional<QString> firstAirYear() const;
    std::optional<QString> genreText() const;
    QList<TMDBCastMember> topCast() const;
    std::optional<QString> trailerKey() const;

    static TMDBSeriesDetail fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
