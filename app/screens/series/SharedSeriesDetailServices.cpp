/*
 * Implements the series page's service interface by passing each call to one of four shared
 * instances bound once in the constructor. The store handles favourites, metadata ids, episode
 * positions and durations, and the current playlist. The provider client fetches series info, and
 * the metadata service handles detail lookup and image addresses. Preferences take setting writes.
 * The class keeps no state beyond those references.
 */
#include "SharedSeriesDetailServices.h"

#include "shared/metadata/TMDBService.h"
#include "shared/model/Playlist.h"
#include "shared/persistence/StorageService.h"
#include "shared/platform/Preferences.h"
#include "shared/providers/XtreamAPIService.h"

#include <QDebug>
#include <QDesktopServices>

// The references are taken once here, so the shared instances must outlive this object.
SharedSeriesDetailServices::SharedSeriesDetailServices()
    : m_storage(StorageService::shared())
    , m_provider(XtreamAPIService::shared())
    , m_tmdb(TMDBService::shared())
    , m_preferences(Preferences::shared())
{ }

bool SharedSeriesDetailServices::isFavoriteSeries(const Series &series)
{
    return m_storage.isFavoriteSeries(series);
}

bool SharedSeriesDetailServices::addFavoriteSeries(const Series &series)
{
    return m_storage.addFavoriteSeries(series);
}

void SharedSeriesDetailServices::removeFavoriteSeries(const Series &series)
{
    m_storage.removeFavoriteSeries(series);
}

std::optional<qint64> SharedSeriesDetailServices::tmdbIdForSeries(qint64 streamId)
{
    return m_storage.tmdbIdForSeries(streamId);
}

void SharedSeriesDetailServices::setTmdbIdForSeries(qint64 tmdbId, qint64 streamId)
{
    m_storage.setTmdbIdForSeries(tmdbId, streamId);
}

bool SharedSeriesDetailServices::isM3UPlaylist()
{
    const std::optional<Playlist> playlist = m_storage.currentPlaylist();
    // Having no current playlist counts as not being an M3U playlist.
    return playlist && playlist->playlistType == PlaylistType::m3u;
}

QCoro::Task<Series> SharedSeriesDetailServices::fetchSeriesInfo(qint64 streamId, std::stop_token stop)
{
    // The stop token is moved on so the provider's fetch can observe a stop request from the page.
    return m_provider.fetchSeriesInfo(streamId, std::move(stop));
}

QCoro::Task<std::optional<TMDBSeriesDetail>> SharedSeriesDetailServices::findSeriesDetail(
    QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
{
    // The title and year are moved into the call rather than copied.
    return m_tmdb.findSeriesDetail(std::move(title), std::move(year), tmdbId);
}

std::optional<double> SharedSeriesDetailServices::episodePosition(
    qint64 streamId, qint64 season, qint64 episode)
{
    return m_storage.episodePosition(streamId, season, episode);
}

std::optional<double> SharedSeriesDetailServices::episodeDuration(
    qint64 streamId, qint64 season, qint64 episode)
{
    return m_storage.episodeDuration(streamId, season, episode);
}

void SharedSeriesDetailServices::setPreference(const QString &key, const QVariant &value)
{
    m_preferences.setValue(key, value);
}

void SharedSeriesDetailServices::openInBrowser(const QUrl &url)
{
    // A failure to open is only logged; the caller gets no result back.
    if (!QDesktopServices::openUrl(url))
        qWarning().noquote() << "[SeriesDetail] the browser could not open" << url.toString();
}

std::optional<QUrl> SharedSeriesDetailServices::posterURL(const QString &path)
{
    // Each image kind has a fixed size: large posters, original backdrops and medium profile
    // pictures.
    return m_tmdb.posterURL(path, TMDBService::PosterSize::large);
}

std::optional<QUrl> SharedSeriesDetailServices::backdropURL(const QString &path)
{
    return m_tmdb.backdropURL(path, TMDBService::BackdropSize::original);
}

std::optional<QUrl> SharedSeriesDetailServices::profileURL(const std::optional<QString> &path)
{
    // An absent path is passed on unchanged, and the metadata service decides the result.
    return m_tmdb.profileURL(path, TMDBService::ProfileSize::medium);
}
