#pragma once

#include "MovieDetailSources.h"

// The program's sources: the shared Xtream Codes and TMDB clients and the
// desktop's default browser.
class SharedMovieDetailSources final : public MovieDetailSources
{
public:
    static SharedMovieDetailSources &instance();

    // Asks the shared client only while it holds this playlist's account,
    // so that another provider's film of the same stream id is never taken.
    QCoro::Task<std::optional<Movie>> providerInfo(Playlist playlist, qint64 streamId) override;
    QCoro::Task<std::optional<TMDBMovieDetail>> findDetail(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId) override;
    std::optional<QUrl> posterURL(const std::optional<QString> &path) const override;
    std::optional<QUrl> backdropURL(const std::optional<QString> &path) const override;
    std::optional<QUrl> profileURL(const std::optional<QString> &path) const override;
    void openInBrowser(const QUrl &url) override;
};
