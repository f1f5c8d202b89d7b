#pragma once

#include "app/screens/series/SeriesDetailServices.h"

#include <QFuture>
#include <QHash>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <deque>
#include <memory>

// The series page's collaborators in memory. Provider and TMDB requests
// wait until the test answers them, in the order the test chooses.
class FakeSeriesDetailServices final : public SeriesDetailServices
{
public:
    // One provider request. The promise is held through a shared_ptr by both the deque and the
    // awaiting coroutine's frame, so it outlives whichever of them ends first.
    struct InfoRequest
    {
        qint64 streamId = 0;
        std::shared_ptr<QPromise<Series>> promise;
    };
    struct TmdbRequest
    {
        QString title;
        std::optional<QString> year;
        std::optional<qint64> tmdbId;
        std::shared_ptr<QPromise<std::optional<TMDBSeriesDetail>>> promise;
    };

    // When true, isM3UPlaylist reports an M3U playlist.
    bool m3u = false;
    QList<QString> favourites;
    // Counts every add call, including one for an id already held and one that is refused.
    int favouriteAdds = 0;
    // Adds are refused, as by a store whose favourites are full.
    bool favouritesFull = false;
    int favouriteRemoves = 0;
    // Stream id to TMDB id, as read by tmdbIdForSeries. mappingWrites keeps each
    // setTmdbIdForSeries call in order as (tmdbId, streamId).
    QHash<qint64, qint64> mappings;
    QList<std::pair<qint64, qint64>> mappingWrites;
    std::deque<InfoRequest> infoRequests;
    std::deque<TmdbRequest> tmdbRequests;
    QHash<QString, double> positions; // "<season>_<episode>"
    // Same keys as positions; a key is absent when save was given no duration.
    QHash<QString, double> durations;
    QHash<QString, QVariant> preferences;
    QList<QUrl> opened;

    // Seeds a saved watch state, e.g. season 2, episode 3 at 400 of 1000 becomes positions["2_3"]
    // = 400 and durations["2_3"] = 1000.
    void save(qint64 season, qint64 episode, double position, std::optional<double> duration)
    {
        const QString key = QStringLiteral("%1_%2").arg(season).arg(episode);
        positions.insert(key, position);
        if (duration)
            durations.insert(key, *duration);
    }

    // `index` is the request's place in the order it was asked; at() throws if that many requests
    // were not yet made. start, addResult and finish complete the future the coroutine awaits.
    void answerInfo(std::size_t index, const Series &series)
    {
        auto &promise = *infoRequests.at(index).promise;
        promise.start();
        promise.addResult(series);
        promise.finish();
    }
    void failInfo(std::size_t index)
    {
        // The exception is rethrown at the co_await inside fetchSeriesInfo, so the controller sees
        // a failed load.
        auto &promise = *infoRequests.at(index).promise;
        promise.start();
        promise.setException(std::make_exception_ptr(std::runtime_error("provider down")));
        promise.finish();
    }
    void answerTmdb(std::size_t index, const std::optional<TMDBSeriesDetail> &detail)
    {
        auto &promise = *tmdbRequests.at(index).promise;
        promise.start();
        promise.addResult(detail);
        promise.finish();
    }
    void failTmdb(std::size_t index, const char *message)
    {
        auto &promise = *tmdbRequests.at(index).promise;
        promise.start();
        promise.setException(std::make_exception_ptr(std::runtime_error(message)));
        promise.finish();
    }

    bool isFavoriteSeries(const Series &series) override { return favourites.contains(series.id); }
    // A series already held reports success without a second entry. favouritesFull refuses only
    // ids not yet held.
    bool addFavoriteSeries(const Series &series) override
    {
        ++favouriteAdds;
        if (favourites.contains(series.id))
            return true;
        if (favouritesFull)
            return false;
        favourites.append(series.id);
        return true;
    }
    // Counted even when the id is not held; removeAll drops every copy.
    void removeFavoriteSeries(const Series &series) override
    {
        ++favouriteRemoves;
        favourites.removeAll(series.id);
    }
    // nullopt when no mapping is stored for the stream id.
    std::optional<qint64> tmdbIdForSeries(qint64 streamId) override
    {
        return mappings.contains(streamId) ? std::optional<qint64>(mappings.value(streamId)) : std::nullopt;
    }
    void setTmdbIdForSeries(qint64 tmdbId, qint64 streamId) override
    {
        mappingWrites.append({ tmdbId, streamId });
        mappings.insert(streamId, tmdbId);
    }
    bool isM3UPlaylist() override { return m3u; }
    // The stop token is ignored: the coroutine waits until the test settles its promise, whether
    // or not the load was cancelled.
    QCoro::Task<Series> fetchSeriesInfo(qint64 streamId, std::stop_token) override
    {
        auto promise = std::make_shared<QPromise<Series>>();
        infoRequests.push_back({ streamId, promise });
        QFuture<Series> future = promise->future();
        co_return co_await future;
    }
    QCoro::Task<std::optional<TMDBSeriesDetail>> findSeriesDetail(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId) override
    {
        auto promise = std::make_shared<QPromise<std::optional<TMDBSeriesDetail>>>();
        tmdbRequests.push_back({ title, year, tmdbId, promise });
        QFuture<std::optional<TMDBSeriesDetail>> future = promise->future();
        co_return co_await future;
    }
    // The first argument, the series, is ignored: positions are keyed by season and episode alone.
    std::optional<double> episodePosition(qint64, qint64 season, qint64 episode) override
    {
        const QString key = QStringLiteral("%1_%2").arg(season).arg(episode);
        return positions.contains(key) ? std::optional<double>(positions.value(key)) : std::nullopt;
    }
    std::optional<double> episodeDuration(qint64, qint64 season, qint64 episode) override
    {
        const QString key = QStringLiteral("%1_%2").arg(season).arg(episode);
        return durations.contains(key) ? std::optional<double>(durations.value(key)) : std::nullopt;
    }
    void setPreference(const QString &key, const QVariant &value) override { preferences.insert(key, value); }
    void openInBrowser(const QUrl &url) override { opened.append(url); }
    std::optional<QUrl> posterURL(const QString &path) override
    {
        return QUrl(QStringLiteral("https://img.test/w500") + path);
    }
    std::optional<QUrl> backdropURL(const QString &path) override
    {
        return QUrl(QStringLiteral("https://img.test/original") + path);
    }
    // An absent path gives no URL; any present path is appended to the w185 prefix.
    std::optional<QUrl> profileURL(const std::optional<QString> &path) override
    {
        if (!path)
            return std::nullopt;
        return QUrl(QStringLiteral("https://img.test/w185") + *path);
    }
};
