#pragma once

#include "shared/model/AccountInfo.h"
#include "shared/model/Category.h"
#include "shared/model/Channel.h"
#include "shared/model/Movie.h"
#include "shared/model/Playlist.h"
#include "shared/model/Series.h"
#include "shared/providers/M3UPlaylistData.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <stop_token>

// What the library and home view models ask of a provider: the Xtream Codes
// catalogue requests and account call, and the M3U download. Every
// operation throws the provider's typed error (APIError, M3UError,
// M3UTransferError). The real one is NetworkCatalogueProvider; tests give
// fakes whose answers arrive when the test decides.
class CatalogueProvider
{
public:
    virtual ~CatalogueProvider() = default;

    // Writes the playlist's server, user name and password, unchanged, into
    // the Xtream Codes client before a download.
    virtual void useCredentials(const Playlist &playlist) = 0;

    virtual QCoro::Task<AccountInfo> authenticate() = 0;
    virtual QCoro::Task<QList<Channel>> fetchLiveStreams(std::stop_token stop) = 0;
    virtual QCoro::Task<QList<Category>> fetchLiveCategories(std::stop_token stop) = 0;
    virtual QCoro::Task<QList<Channel>> fetchLiveStreamsInCategory(QString categoryId) = 0;
    virtual QCoro::Task<QList<Movie>> fetchMovies(std::stop_token stop) = 0;
    virtual QCoro::Task<QList<Category>> fetchMovieCategories(std::stop_token stop) = 0;
    virtual QCoro::Task<QList<Series>> fetchSeries(std::stop_token stop) = 0;
    virtual QCoro::Task<QList<Category>> fetchSeriesCategories(std::stop_token stop) = 0;
    virtual QCoro::Task<QList<Series>> fetchSeriesInCategory(QString categoryId) = 0;

    virtual QCoro::Task<M3UPlaylistData> parsePlaylist(QUrl url) = 0;
};
