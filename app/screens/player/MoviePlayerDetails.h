#pragma once

#include "shared/metadata/TMDBMovieDetail.h"
#include "shared/model/Movie.h"
#include "shared/services/AppLanguage.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The film texts the player shows: each prefers the TMDB detail once it is
// loaded and falls back to the catalogue record.
class MoviePlayerDetails
{
public:
    struct CastEntry
    {
        QString name;
        std::optional<QString> character;
        friend bool operator==(const CastEntry &, const CastEntry &) = default;
    };

    MoviePlayerDetails(Movie movie, std::optional<TMDBMovieDetail> detail);

    QString title() const;
    std::optional<QString> year() const;
    std::optional<QString> genres() const;
    std::optional<QString> overview() const;
    // 0 to 10.
    std::optional<double> rating() const;
    // "2h 8m" / "2s 8dk" from TMDB, else the catalogue's own text.
    std::optional<QString> runtime(AppLanguage language) const;
    std::optional<QString> director() const;
    // Up to five TMDB cast members, else the catalogue's comma-separated
    // names without characters.
    QList<CastEntry> cast() const;
    // The detail's similar films (a present list is used even when empty),
    // else its recommendations; at most six.
    QList<TMDBSearchResult> similar() const;
    // The TMDB backdrop (through `tmdbBackdrop`, given the path), else the
    // catalogue cover or stream icon when it is a valid address.
    std::optional<QUrl> backdropURL(
        const std::function<std::optional<QUrl>(const QString &path)> &tmdbBackdrop) const;

    // The avatar text of a cast member: the first two characters, upper case.
    static QString initials(const QString &name);
    // A similar film's title: its title, else its name, else "Film"/"Movie".
    static QString similarTitle(const TMDBSearchResult &film, AppLanguage language);

private:
    Movie m_movie;
    std::optional<TMDBMovieDetail> m_detail;
};
