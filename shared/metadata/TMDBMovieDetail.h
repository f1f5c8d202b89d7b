#pragma once

#include "shared/services/AppLanguage.h"

#include "TMDBCommonRecords.h"
#include "TMDBSearchResponse.h"

#include <QStringList>

// A film's details. `credits`, `videos`, `similar` and `recommendations` are
// present only in the full detail (the lite request does not append them).
struct TMDBMovieDetail
{
    qint64 id = 0;
    QString title;
    std::optional<QString> originalTitle;
    std::optional<QString> tagline;
    std::optional<QString> overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    std::optional<QString> releaseDate;
    std::optional<qint64> runtime; // minutes
    std::optional<double> voteAverage;
    std::optional<qint64> voteCount;
    std::optional<qint64> budget;
    std::optional<qint64> revenue;
    std::optional<QString> status;
    std::optional<bool> adult;
    std::optional<QList<TMDBGenre>> genres;
    std::optional<QList<TMDBProductionCompany>> productionCompanies;
    std::optional<QList<TMDBProductionCountry>> productionCountries;
    std::optional<QList<TMDBSpokenLanguage>> spokenLanguages;
    std::optional<TMDBCredits> credits;
    std::optional<TMDBVideosResponse> videos;
    std::optional<TMDBSearchResponse> similar;
    std::optional<TMDBSearchResponse> recommendations;
    std::optional<QString> imdbId;
    std::optional<QString> homepage;

    // The first four characters of `releaseDate`, when it has that many.
    std::optional<QString> releaseYear() const;
    // In Turkish "45dk" below an hour, "2s 15dk" from an hour on; in English
    // "45m" and "2h 15m"; none below 1 minute.
    std::optional<QString> runtimeText(AppLanguage language = AppLanguage::turkish) const;
    // Genre names joined by ", ".
    std::optional<QString> genreText() const;
    // The first crew member whose job is exactly "Director".
    std::optional<QString> director() const;
    // Up to three crew names of the "Writing" department, in crew order.
    std::optional<QStringList> writerNames() const;
    // The first ten cast members in list order.
    QList<TMDBCastMember> topCast() const;
    // The key of the first YouTube "Trailer".
    std::optional<QString> trailerKey() const;

    static TMDBMovieDetail fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
