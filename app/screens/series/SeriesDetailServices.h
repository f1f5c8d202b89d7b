#pragma once

#include "shared/metadata/TMDBSeriesDetail.h"
#include "shared/model/Series.h"

#include <QString>
#include <QUrl>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>
#include <stop_token>

// What the series page reads and writes outside itself: favourites, saved
// episode positions, the TMDB id remembered for a provider series, the
// provider's series information, the TMDB lookup and image addresses, and
// the preferences that hand the start position to the episode player, and
// the browser for trailers.
class SeriesDetailServices
{
public:
    virtual ~SeriesDetailServices() = default;

    virtual bool isFavoriteSeries(const Series &series) = 0;
    // False when the store refused it (its favourites are full).
    virtual bool addFavoriteSeries(const Series &series) = 0;
    virtual void removeFavoriteSeries(const Series &series) = 0;

    // The remembered TMDB id of a provider series (of the active playlist).
    virtual std::optional<qint64> tmdbIdForSeries(qint64 streamId) = 0;
    virtual void setTmdbIdForSeries(qint64 tmdbId, qint64 streamId) = 0;

    // The active playlist is an M3U playlist (its series carry their seasons).
    virtual bool isM3UPlaylist() = 0;
    // Throws the provider's error.
    virtual QCoro::Task<Series> fetchSeriesInfo(qint64 streamId, std::stop_token stop) = 0;
    // None when nothing matches; throws the metadata service's error.
    virtual QCoro::Task<std::optional<TMDBSeriesDetail>> findSeriesDetail(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId)
        = 0;

    virtual std::optional<double> episodePosition(qint64 streamId, qint64 season, qint64 episode) = 0;
    virtual std::optional<double> episodeDuration(qint64 streamId, qint64 season, qint64 episode) = 0;

    virtual void setPreference(const QString &key, const QVariant &value) = 0;
    // Opens a web page (a trailer) in the default browser.
    virtual void openInBrowser(const QUrl &url) = 0;

    // TMDB image addresses: posters "large", backdrops "original", cast "w185".
    virtual std::optional<QUrl> posterURL(const QString &path) = 0;
    virtual std::optional<QUrl> backdropURL(const QString &path) = 0;
    virtual std::optional<QUrl> profileURL(const std::optional<QString> &path) = 0;
};
