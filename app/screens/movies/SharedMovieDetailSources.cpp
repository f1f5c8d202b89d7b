/*
 * Implements the film detail sources over shared services. Provider film information comes from
 * the shared Xtream client, and metadata and image addresses come from the shared TMDB service.
 * Links open through the desktop services.
 */
#include "SharedMovieDetailSources.h"

#include "shared/metadata/TMDBService.h"
#include "shared/providers/XtreamAPIService.h"

#include <QDebug>
#include <QDesktopServices>

SharedMovieDetailSources &SharedMovieDetailSources::instance()
{
    // A function-local static, built on first use and shared by every caller.
    static SharedMovieDetailSources sources;
    return sources;
}

QCoro::Task<std::optional<Movie>> SharedMovieDetailSources::providerInfo(Playlist playlist, qint64 streamId)
{
    XtreamAPIService &client = XtreamAPIService::shared();
    // When the client holds another server or user, it is not asked and the result is empty.
    if (client.baseURL() != playlist.serverURL || client.username() != playlist.username)
        co_return std::nullopt;
    try {
        QCoro::Task<Movie> request = client.fetchMovieInfo(streamId);
        co_return co_await request;
    } catch (const std::exception &error) {
        qInfo().noquote() << "[MovieDetail] provider film information unavailable:" << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<TMDBMovieDetail>> SharedMovieDetailSources::findDetail(
    QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
{
    QCoro::Task<std::optional<TMDBMovieDetail>> request
        = TMDBService::shared().findMovieDetail(std::move(title), std::move(year), tmdbId);
    co_return co_await request;
}

std::optional<QUrl> SharedMovieDetailSources::posterURL(const std::optional<QString> &path) const
{
    // Each image kind asks for its own fixed size: large posters, original backdrops and medium
    // profiles.
    return TMDBService::shared().posterURL(path, TMDBService::PosterSize::large);
}

std::optional<QUrl> SharedMovieDetailSources::backdropURL(const std::optional<QString> &path) const
{
    return TMDBService::shared().backdropURL(path, TMDBService::BackdropSize::original);
}

std::optional<QUrl> SharedMovieDetailSources::profileURL(const std::optional<QString> &path) const
{
    return TMDBService::shared().profileURL(path, TMDBService::ProfileSize::medium);
}

void SharedMovieDetailSources::openInBrowser(const QUrl &url)
{
    // When the address cannot be opened, only a warning is logged and the caller is told nothing.
    if (!QDesktopServices::openUrl(url))
        qWarning().noquote() << "[MovieDetail] the browser could not open" << url.toString();
}
