#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One film or series found by a search (TMDB fills `title`/`releaseDate` for
// a film, `name`/`firstAirDate` for a series).
struct TMDBSearchResult
{
    qint64 id = 0;
    std::optional<QString> title;
    std::optional<QString> name;
    std::optional<QString> originalTitle;
    std::optional<QString> originalName;
    std::optional<QString> overview;
    std::optional<QString> posterPath;
    std::optional<QString> backdropPath;
    std::optional<QString> releaseDate;
    std::optional<QString> firstAirDate;
    std::optional<double> voteAverage;
    std::optional<qint64> voteCount;
    std::optional<double> popularity;
    std::optional<QList<qint64>> genreIds;
    std::optional<bool> adult;
    std::optional<QString> mediaType;

    static TMDBSearchResult fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    // A result list as the disk cache keeps it: a bare JSON array.
    static QList<TMDBSearchResult> listFromJson(const QJsonArray &array);
    static QJsonArray listToJson(const QList<TMDBSearchResult> &list);
};

// One page of search results, and the "similar"/"recommendations" parts of a
// film or series detail.
struct TMDBSearchResponse
{
    qint64 page = 0;
    QList<TMDBSearchResult> results;
    std::optional<qint64> totalPages;
    std::optional<qint64> totalResults;

    static TMDBSearchResponse fromJson(const QJsonObject &object);
    QJsonObject toJson() const;
};
