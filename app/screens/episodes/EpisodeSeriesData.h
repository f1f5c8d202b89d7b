#pragma once

#include "shared/metadata/TMDBEpisodeDetail.h"
#include "shared/metadata/TMDBSeriesDetail.h"
#include "shared/model/Season.h"
#include "shared/model/Series.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <optional>

class StorageService;

// What the episode player learns about its series while an episode plays:
// the TMDB details of the series and of the playing episode, and the
// provider's full series information with every season's episodes.
//
// The TMDB id found for a series is remembered (never overwriting one
// already remembered). The episode details follow the playing episode:
// switching episodes drops the old ones at once and asks for the new ones.
// The provider is asked only for an Xtream Codes playlist; an M3U playlist's
// series already carry their seasons, and the provider client may hold
// another account. After abandon() no answer changes anything here (a
// found TMDB id is still remembered).
//
// TMDB answers in the language it was asked in: reloadTexts() asks it
// again for the series and then the playing episode, keeping the details
// on hand until the new ones arrive. Only the newest answer lands.
//
// Main thread only.
class EpisodeSeriesData : public QObject
{
    Q_OBJECT

public:
    struct Sources
    {
        StorageService *storage = nullptr;
        // The provider's series information; throws on failure.
        std::function<QCoro::Task<Series>(qint64 streamId)> fetchSeriesInfo;
        // TMDB: by id when given, else the best match of title and year;
        // none when nothing matches; throws on failure.
        std::function<QCoro::Task<std::optional<TMDBSeriesDetail>>(
            QString title, std::optional<QString> year, std::optional<qint64> tmdbId)>
            findSeriesDetail;
        // TMDB: one episode; throws on failure.
        std::function<QCoro::Task<TMDBEpisodeDetail>(qint64 seriesId, qint64 season, qint64 episode)>
            fetchEpisodeDetail;
    };

    explicit EpisodeSeriesData(Sources sources, QObject *parent = nullptr);
    ~EpisodeSeriesData() override;

    const std::optional<TMDBSeriesDetail> &tmdbSeries() const { return m_tmdbSeries; }
    const std::optional<TMDBEpisodeDetail> &tmdbEpisode() const { return m_tmdbEpisode; }
    const std::optional<Series> &fullSeriesInfo() const { return m_fullSeriesInfo; }
    bool isLoadingTMDB() const { return m_isLoadingTMDB; }
    bool isLoadingSeriesInfo() const { return m_isLoadingSeriesInfo; }

    // Starts both loads for `series`, the episode details for season and
    // episode number once the series is found.
    void load(const Series &series, qint64 seasonNumber, qint64 episodeNumber);
    // Another episode plays: its details replace the previous ones.
    void followEpisode(qint64 seasonNumber, qint64 episodeNumber);
    // The TMDB details again (the interface language changed); nothing
    // before load() or after abandon().
    void reloadTexts();
    void abandon();

    // The year TMDB is searched with: the first four characters of the
    // release date when it is longer than three.
    static std::optional<QString> searchYear(const std::optional<QString> &releaseDate);

signals:
    void tmdbChanged();
    void seriesInfoLoaded();
    void loadingChanged();

private:
    QCoro::Task<> loadTMDBDetails(Series series, quint64 session, quint64 generation);
    QCoro::Task<> loadEpisodeDetail(qint64 tmdbId, qint64 season, qint64 episode, quint64 generation);
    QCoro::Task<> loadFullSeriesInfo(qint64 streamId, quint64 session);
    void requestEpisodeDetail();
    void setLoadingTMDB(bool loading);
    void setLoadingSeriesInfo(bool loading);
    bool isM3UPlaylist() const;

    Sources m_sources;
    Series m_series;
    bool m_active = false;
    std::optional<TMDBSeriesDetail> m_tmdbSeries;
    std::optional<TMDBEpisodeDetail> m_tmdbEpisode;
    std::optional<Series> m_fullSeriesInfo;
    bool m_isLoadingTMDB = true;
    bool m_isLoadingSeriesInfo = false;
    qint64 m_seasonNumber = 0;
    qint64 m_episodeNumber = 0;
    // Moves on when the screen goes; older answers are dropped.
    quint64 m_session = 0;
    // Moves on with every episode asked for; only the newest answer lands.
    quint64 m_episodeGeneration = 0;
    // Moves on with every series look-up; only the newest answer lands.
    quint64 m_tmdbGeneration = 0;
};
