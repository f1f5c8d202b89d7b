#pragma once

#include "shared/metadata/TMDBMovieDetail.h"
#include "shared/model/Movie.h"
#include "shared/model/Playlist.h"

#include <QUrl>

#include <qcoro/qcorotask.h>

#include <optional>

// Where the film page gets what it does not hold itself: the provider's
// film information, TMDB details and image addresses, and the browser.
class MovieDetailSources
{
public:
    virtual ~MovieDetailSources() = default;

    // The provider's information about a film of `playlist` (an Xtream
    // Codes playlist); none when it cannot be had. Never throws.
    virtual QCoro::Task<std::optional<Movie>> providerInfo(Playlist playlist, qint64 streamId) = 0;
    // TMDB details by id, else of the best match for title and year; none
    // when nothing matches. Throws the request's error.
    virtual QCoro::Task<std::optional<TMDBMovieDetail>> findDetail(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
        = 0;

    virtual std::optional<QUrl> posterURL(const std::optional<QString> &path) const = 0;
    virtual std::optional<QUrl> backdropURL(const std::optional<QString> &path) const = 0;
    virtual std::optional<QUrl> profileURL(const std::optional<QString> &path) const = 0;

    virtual void openInBrowser(const QUrl &url) = 0;
};
