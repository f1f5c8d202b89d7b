/*
 * Declares a final implementation of the series detail service interface in which every override
 * forwards to a shared service. Forward declarations are enough because all members are
 * references.
 */
#pragma once

#include "SeriesDetailServices.h"

class Preferences;
class StorageService;
class TMDBService;
class XtreamAPIService;

// The series page's collaborators over the program's shared store,
// provider client, metadata service and preferences.
class SharedSeriesDetailServices final : public SeriesDetailServices
{
public:
    // The constructor takes no arguments because the collaborators are the shared instances. Two
    // objects of this class therefore act on the same state.
    SharedSeriesDetailServices();

    bool isFavoriteSeries(const Series &series) override;
    bool addFavoriteSeries(const Series &series) override;
    void removeFavoriteSeries(const Series &series) override;
    std::optional<qint64> tmdbIdForSeries(qint64 streamId) override;
    void setTmdbIdForSeries(qint64 tmdbId, qint64 streamId) override;
    bool isM3UPlaylist() override;
    QCoro::Task<Series> fetchSeriesInfo(qint64 streamId, std::stop_token stop) override;
    QCoro::Task<std::optional<TMDBSeriesDetail>> findSeriesDetail(
        QString title, std::optional<QString> year, std::optional<qint64> tmdbId) override;
    std::optional<double> episodePosition(qint64 streamId, qint64 season, qint64 episode) override;
    std::optional<double> episodeDuration(qint64 streamId, qint64 season, qint64 episode) override;
    void setPreference(const QString &key, const QVariant &value) override;
    void openInBrowser(const QUrl &url) override;
    std::optional<QUrl> posterURL(const QString &path) override;
    std::optional<QUrl> backdropURL(const QString &path) override;
    std::optional<QUrl> profileURL(const std::optional<QString> &path) override;

private:
    // Reference members delete the copy and move assignment operators, and the referenced services
    // must outlive this object.
    StorageService &m_storage;
    XtreamAPIService &m_provider;
    TMDBService &m_tmdb;
    Preferences &m_preferences;
};
