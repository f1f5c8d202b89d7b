#pragma once

#include "shared/metadata/TMDBMovieDetail.h"
#include "shared/model/Movie.h"
#include "shared/services/AppLanguage.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// What the film page shows, computed from the provider's record and the
// TMDB details when they are there (TMDB first, the record as fallback).
// Texts are empty where the page shows nothing.
struct MovieDetailDisplay
{
    struct CastMember
    {
        qint64 id = 0;
        QString name;
        QString character;
        QString profilePath;
        QString profileURL;
    };

    struct InfoTile
    {
        QString label;
        QString value;
    };

    // Image addresses of TMDB paths at the sizes the page uses (poster
    // w500, backdrop original, profile w185); none for no path.
    struct ImageAddresses
    {
        std::function<std::optional<QUrl>(const std::optional<QString> &)> poster;
        std::function<std::optional<QUrl>(const std::optional<QString> &)> backdrop;
        std::function<std::optional<QUrl>(const std::optional<QString> &)> profile;
    };

    QString title;
    QString overview;
    std::optional<double> rating; // 0 to 10
    QString ratingText; // "%.1f" of a positive rating
    QString year;
    QString runtime;
    QString director;
    QString releaseDate;
    QString genreText;
    QStringList genres; // every non-empty piece of the genre text
    QString posterURL;
    QString backdropURL;
    QString tagline;
    QString trailerKey;
    QString writers;
    QList<CastMember> cast;
    QList<InfoTile> infoTiles;

    static MovieDetailDisplay make(const Movie &movie, const std::optional<TMDBMovieDetail> &detail,
        const ImageAddresses &images, AppLanguage language);

    // A TMDB release status ("Released", "In Production", …, which TMDB
    // writes in English whatever the language asked) in the interface
    // language; any other text as given.
    static QString statusText(const QString &status, AppLanguage language);
    // The genre text split at commas, pieces trimmed, empty ones dropped.
    static QStringList genreList(const std::optional<QString> &genreText);
    // The YouTube watch address of a trailer key (the key as given); none
    // when the text is no valid address.
    static std::optional<QUrl> trailerURL(const QString &key);
};
