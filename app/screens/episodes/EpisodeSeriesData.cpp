/*
 * Runs three coroutine loads, each started at once and never awaited: the TMDB series look-up,
 * which on success starts the episode look-up, and the provider's series information. On return,
 * each load checks that the object still exists and that its session or generation counter still
 * matches the one it started with, so answers after abandon() or after a newer request are
 * dropped. The loading flags are raised when a load starts and lowered by the answer that lands.
 */
#include "EpisodeSeriesData.h"

#include "shared/persistence/StorageService.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcEpisodeSeriesData, "zumli.episodes.data")

EpisodeSeriesData::EpisodeSeriesData(Sources sources, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
{ }

EpisodeSeriesData::~EpisodeSeriesData() = default;

std::optional<QString> EpisodeSeriesData::searchYear(const std::optional<QString> &releaseDate)
{
    // Example: "2019-05-01" gives "2019"; "201" or none gives none.
    if (!releaseDate || releaseDate->size() <= 3)
        return std::nullopt;
    return releaseDate->left(4);
}

void EpisodeSeriesData::load(const Series &series, qint64 seasonNumber, qint64 episodeNumber)
{
    m_series = series;
    m_active = true;
    m_seasonNumber = seasonNumber;
    m_episodeNumber = episodeNumber;
    setLoadingTMDB(true);
    // The pre-incremented generation makes any series look-up still on its way stale.
    QCoro::Task<> tmdb = loadTMDBDetails(series, m_session, ++m_tmdbGeneration);
    Q_UNUSED(tmdb);
    // An M3U playlist's series is not asked of the provider, so the series-information flag stays
    // as it was.
    if (isM3UPlaylist())
        return;
    setLoadingSeriesInfo(true);
    QCoro::Task<> info = loadFullSeriesInfo(series.streamId, m_session);
    Q_UNUSED(info);
}

void EpisodeSeriesData::followEpisode(qint64 seasonNumber, qint64 episodeNumber)
{
    m_seasonNumber = seasonNumber;
    m_episodeNumber = episodeNumber;
    ++m_episodeGeneration;
    const bool hadEpisode = m_tmdbEpisode.has_value();
    m_tmdbEpisode.reset();
    if (hadEpisode)
        emit tmdbChanged();
    // Without series details the episode is asked for once they arrive.
    if (m_tmdbSeries)
        requestEpisodeDetail();
}

void EpisodeSeriesData::reloadTexts()
{
    if (!m_active)
        return;
    // An episode answer still on its way is in the old language.
    ++m_episodeGeneration;
    setLoadingTMDB(true);
    QCoro::Task<> tmdb = loadTMDBDetails(m_series, m_session, ++m_tmdbGeneration);
    Q_UNUSED(tmdb);
}

void EpisodeSeriesData::abandon()
{
    m_active = false;
    // Both counters move on: the session stops the series and provider answers, and the episode
    // generation stops the episode answer, which checks no session.
    ++m_session;
    ++m_episodeGeneration;
}

bool EpisodeSeriesData::isM3UPlaylist() const
{
    const std::optional<Playlist> playlist = m_sources.storage->getCurrentPlaylist();
    return playlist && playlist->playlistType == PlaylistType::m3u;
}

void EpisodeSeriesData::requestEpisodeDetail()
{
    setLoadingTMDB(true);
    QCoro::Task<> task
        = loadEpisodeDetail(m_tmdbSeries->id, m_seasonNumber, m_episodeNumber, m_episodeGeneration);
    Q_UNUSED(task);
}

QCoro::Task<> EpisodeSeriesData::loadTMDBDetails(Series series, quint64 session, quint64 generation)
{
    QPointer<EpisodeSeriesData> self(this);
    StorageService *storage = m_sources.storage;
    // A remembered TMDB id is preferred over the series' own. The store pointer is taken before
    // the await, so remembering works even after the screen goes.
    const std::optional<qint64> remembered = storage->tmdbIdForSeries(series.streamId);
    std::optional<TMDBSeriesDetail> detail;
    try {
        detail = co_await m_sources.findSeriesDetail(
            series.name, searchYear(series.releaseDate), remembered ? remembered : series.tmdbId);
    } catch (const std::exception &error) {
        qCInfo(lcEpisodeSeriesData) << "TMDB series look-up failed:" << error.what();
        detail.reset();
    }
    // This runs before the staleness check, so an abandoned load still remembers the id it found.
    if (!remembered && detail)
        storage->setTmdbIdForSeries(detail->id, series.streamId);
    if (!self || session != m_session || generation != m_tmdbGeneration)
        co_return;
    m_tmdbSeries = detail;
    // No series found: the old episode details go too, and the flag is lowered here because no
    // episode look-up follows.
    if (!detail)
        m_tmdbEpisode.reset(); // none of the old language stays
    emit tmdbChanged();
    if (!detail) {
        setLoadingTMDB(false);
        co_return;
    }
    requestEpisodeDetail();
}

QCoro::Task<> EpisodeSeriesData::loadEpisodeDetail(
    qint64 tmdbId, qint64 season, qint64 episode, quint64 generation)
{
    QPointer<EpisodeSeriesData> self(this);
    std::optional<TMDBEpisodeDetail> detail;
    try {
        detail = co_await m_sources.fetchEpisodeDetail(tmdbId, season, episode);
    } catch (const std::exception &error) {
        qCInfo(lcEpisodeSeriesData) << "TMDB episode look-up failed:" << error.what();
        detail.reset();
    }
    if (!self || generation != m_episodeGeneration)
        co_return;
    // A failed look-up lands as none and still lowers the TMDB flag.
    m_tmdbEpisode = detail;
    emit tmdbChanged();
    setLoadingTMDB(false);
}

QCoro::Task<> EpisodeSeriesData::loadFullSeriesInfo(qint64 streamId, quint64 session)
{
    QPointer<EpisodeSeriesData> self(this);
    std::optional<Series> info;
    try {
        info = co_await m_sources.fetchSeriesInfo(streamId);
    } catch (const std::exception &error) {
        qCInfo(lcEpisodeSeriesData) << "series information failed:" << error.what();
        info.reset();
    }
    if (!self || session != m_session)
        co_return;
    // A failed fetch keeps any earlier information but still lowers its flag.
    if (info) {
        m_fullSeriesInfo = std::move(info);
        emit seriesInfoLoaded();
    }
    setLoadingSeriesInfo(false);
}

void EpisodeSeriesData::setLoadingTMDB(bool loading)
{
    if (m_isLoadingTMDB == loading)
        return;
    m_isLoadingTMDB = loading;
    emit loadingChanged();
}

void EpisodeSeriesData::setLoadingSeriesInfo(bool loading)
{
    if (m_isLoadingSeriesInfo == loading)
        return;
    m_isLoadingSeriesInfo = loading;
    emit loadingChanged();
}
