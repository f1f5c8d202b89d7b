/*
 * Serves the CatalogueProvider interface by forwarding each call to one of two services held by
 * reference. The Xtream client handles the account, streams and categories, and the M3U parser
 * handles playlist files. The provider keeps no other state, so both services must outlive it.
 */
#include "shared/viewmodels/NetworkCatalogueProvider.h"

#include "shared/providers/M3UParserService.h"
#include "shared/providers/XtreamAPIService.h"

NetworkCatalogueProvider::NetworkCatalogueProvider(XtreamAPIService &xtream, M3UParserService &m3u)
    : m_xtream(xtream)
    , m_m3u(m3u)
{ }

NetworkCatalogueProvider &NetworkCatalogueProvider::shared()
{
    // Allocated on the heap and never deleted, so the instance outlives static destruction; C++
    // makes its first initialisation thread-safe.
    static NetworkCatalogueProvider *const instance
        = new NetworkCatalogueProvider(XtreamAPIService::shared(), M3UParserService::shared());
    return *instance;
}

void NetworkCatalogueProvider::useCredentials(const Playlist &playlist)
{
    // The credentials are set on the Xtream client this provider holds, so its later requests use
    // this playlist's server and login.
    m_xtream.configure(playlist.serverURL, playlist.username, playlist.password);
}

QCoro::Task<AccountInfo> NetworkCatalogueProvider::authenticate()
{
    return m_xtream.authenticate();
}

QCoro::Task<QList<Channel>> NetworkCatalogueProvider::fetchLiveStreams(std::stop_token stop)
{
    return m_xtream.fetchLiveStreams(std::move(stop));
}

QCoro::Task<QList<Category>> NetworkCatalogueProvider::fetchLiveCategories(std::stop_token stop)
{
    return m_xtream.fetchLiveCategories(std::move(stop));
}

QCoro::Task<QList<Channel>> NetworkCatalogueProvider::fetchLiveStreamsInCategory(QString categoryId)
{
    // Fetches by category take no stop token, so they cannot be stopped through this call.
    return m_xtream.fetchLiveStreamsInCategory(std::move(categoryId));
}

QCoro::Task<QList<Movie>> NetworkCatalogueProvider::fetchMovies(std::stop_token stop)
{
    return m_xtream.fetchMovies(std::move(stop));
}

QCoro::Task<QList<Category>> NetworkCatalogueProvider::fetchMovieCategories(std::stop_token stop)
{
    return m_xtream.fetchMovieCategories(std::move(stop));
}

QCoro::Task<QList<Series>> NetworkCatalogueProvider::fetchSeries(std::stop_token stop)
{
    return m_xtream.fetchSeries(std::move(stop));
}

QCoro::Task<QList<Category>> NetworkCatalogueProvider::fetchSeriesCategories(std::stop_token stop)
{
    return m_xtream.fetchSeriesCategories(std::move(stop));
}

QCoro::Task<QList<Series>> NetworkCatalogueProvider::fetchSeriesInCategory(QString categoryId)
{
    return m_xtream.fetchSeriesInCategory(std::move(categoryId));
}

QCoro::Task<M3UPlaylistData> NetworkCatalogueProvider::parsePlaylist(QUrl url)
{
    return m_m3u.parsePlaylist(std::move(url));
}
