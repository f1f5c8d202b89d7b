#pragma once

#include "shared/viewmodels/CatalogueProvider.h"

class M3UParserService;
class XtreamAPIService;

// The provider of the running program: the shared Xtream Codes client and
// the shared M3U parser (or the given ones).
class NetworkCatalogueProvider final : public CatalogueProvider
{
public:
    NetworkCatalogueProvider(XtreamAPIService &xtream, M3UParserService &m3u);

    // Over XtreamAPIService::shared() and M3UParserService::shared(); made on
    // first use, never destroyed.
    static NetworkCatalogueProvider &shared();

    void useCredentials(const Playlist &playlist) override;
    QCoro::Task<AccountInfo> authenticate() override;
    QCoro::Task<QList<Channel>> fetchLiveStreams(std::stop_token stop) override;
    QCoro::Task<QList<Category>> fetchLiveCategories(std::stop_token stop) override;
    QCoro::Task<QList<Channel>> fetchLiveStreamsInCategory(QString categoryId) override;
    QCoro::Task<QList<Movie>> fetchMovies(std::stop_token stop) override;
    QCoro::Task<QList<Category>> fetchMovieCategories(std::stop_token stop) override;
    QCoro::Task<QList<Series>> fetchSeries(std::stop_token stop) override;
    QCoro::Task<QList<Category>> fetchSeriesCategories(std::stop_token stop) override;
    QCoro::Task<QList<Series>> fetchSeriesInCategory(QString categoryId) override;
    QCoro::Task<M3UPlaylistData> parsePlaylist(QUrl url) override;

private:
    XtreamAPIService &m_xtream;
    M3UParserService &m_m3u;
};
