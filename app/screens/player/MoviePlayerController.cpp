#include "MoviePlayerController.h"

#include "MovieStreamAddress.h"
#include "PlayerFormat.h"
#include "PlayerSteps.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/persistence/WatchHistoryItem.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"
#include "shared/platform/Preferences.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QVariantMap>

#include <cmath>

Q_LOGGING_CATEGORY(lcMoviePlayer, "zumli.player.movie")

namespace {

QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

MoviePlayerController::MoviePlayerController(QObject *parent)
    : MoviePlayerController(MoviePlayerServices::shared(), parent)
{ }

MoviePlayerController::MoviePlayerController(MoviePlayerServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_readings(*m_services.coordinator)
    , m_volume([this] { return activeEngine(); })
    , m_seek(*m_services.clock)
    , m_tracks(
          m_services.vlc, [storage = m_services.storage] { return storage->loadSettings(); },
          [storage = m_services.storage](const AppSettings &settings) { storage->saveSettings(settings); })
{
    connect(m_services.coordinator, &PlaybackCoordinator::activeKindChanged, this, [this] {
        // A newly active engine hears the screen's volume and mute.
        m_volume.apply();
    });
    connect(&m_readings, &ActiveEngineReadings::changed, this, &MoviePlayerController::readingsChanged);
    connect(&m_seek, &SeekAccumulator::ready, this, &MoviePlayerController::applyAccumulatedSeek);
    m_services.notifications->observe(
        NotificationNames::windowDidEnterFullScreen, this, [this](const QVariant &) { fullScreenEntered(); });
    m_services.notifications->observe(
        NotificationNames::windowDidExitFullScreen, this, [this](const QVariant &) { fullScreenExited(); });
}

MoviePlayerController::~MoviePlayerController()
{
    m_hideControls.cancel();
    m_openSubtitleSheet.cancel();
}

QString MoviePlayerController::startPositionKey(qint64 streamId)
{
    return QStringLiteral("movie_start_position_") + QString::number(streamId);
}

std::optional<double> MoviePlayerController::resumePosition(double stored)
{
    const double position = std::isfinite(stored) ? std::max(stored, 0.0) : 0.0;
    return position > 10 ? std::optional<double>(position) : std::nullopt;
}

// ---------------------------------------------------------------------------
// Inputs

QVariant MoviePlayerController::movieValue() const
{
    return m_movie ? QVariant::fromValue(*m_movie) : QVariant();
}

void MoviePlayerController::setMovieValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Movie>())
        setMovie(value.value<Movie>());
}

void MoviePlayerController::setMovie(const Movie &movie)
{
    if (m_started)
        return;
    m_movie = movie;
    emit movieChanged();
    emit detailsChanged();
}

void MoviePlayerController::setNavigation(NavigationManager *navigation)
{
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

// ---------------------------------------------------------------------------
// Lifecycle

void MoviePlayerController::start()
{
    if (m_started || !m_movie)
        return;
    m_started = true;
    preparePlayback();
    QCoro::Task<> task = loadTMDBDetails(*m_movie, m_session);
    Q_UNUSED(task);
}

void MoviePlayerController::preparePlayback()
{
    const std::optional<Playlist> playlist = m_services.storage->getCurrentPlaylist();
    if (!playlist)
        return;
    if (const std::optional<QString> address = MovieStreamAddress::immediate(*m_movie, *playlist)) {
        m_streamURL = address;
        startPlayback(*address);
        return;
    }
    if (MovieStreamAddress::needsProviderInfo(*m_movie, *playlist)) {
        QCoro::Task<> task = fetchStreamExtension(*m_movie, *playlist, m_session);
        Q_UNUSED(task);
        return;
    }
    qCWarning(lcMoviePlayer) << "film" << m_movie->streamId << "of an M3U playlist has no address";
}

QCoro::Task<> MoviePlayerController::fetchStreamExtension(Movie movie, Playlist playlist, quint64 session)
{
    QPointer<MoviePlayerController> self(this);
    QString extension;
    try {
        const Movie info = co_await m_services.fetchMovieInfo(movie.streamId);
        extension = info.containerExtension.value_or(QString());
    } catch (const std::exception &error) {
        qCInfo(lcMoviePlayer) << "film information failed, playing as mp4:" << error.what();
    }
    // A screen that has gone starts nothing.
    if (!self || session != m_session || m_closed)
        co_return;
    const QString address = MovieStreamAddress::withExtension(movie, playlist, extension);
    m_streamURL = address;
    startPlayback(address);
}

void MoviePlayerController::startPlayback(const QString &address)
{
    m_isLoading = false;
    const QString key = startPositionKey(m_movie->streamId);
    const double stored = m_services.preferences->number(key).value_or(0);
    m_services.preferences->remove(key);

    PlaybackRequest request;
    request.id = QString::number(m_movie->streamId);
    request.title = m_movie->name;
    request.streamURL = address;
    request.contentKind = ContentKind::movie;
    request.startPosition = resumePosition(stored);
    m_services.coordinator->play(request);
    emit playbackChanged();
    emit readingsChanged();
}

QCoro::Task<> MoviePlayerController::loadTMDBDetails(Movie movie, quint64 session)
{
    QPointer<MoviePlayerController> self(this);
    const std::optional<qint64> remembered = m_services.storage->tmdbIdForMovie(movie.streamId);
    const std::optional<QString> year = movie.releaseDate && movie.releaseDate->size() > 3
        ? std::optional<QString>(movie.releaseDate->left(4))
        : std::nullopt;
    std::optional<TMDBMovieDetail> detail;
    try {
        detail
            = co_await m_services.findMovieDetail(movie.name, year, remembered ? remembered : movie.tmdbId);
    } catch (const std::exception &) {
        detail.reset();
    }
    if (!self || session != m_session)
        co_return;
    if (!remembered && detail)
        m_services.storage->setTmdbIdForMovie(detail->id, movie.streamId);
    m_tmdbDetail = detail;
    emit detailsChanged();
}

void MoviePlayerController::close()
{
    savePlaybackProgressAndStop();
    if (m_navigation)
        m_navigation->setPlayingMovie(std::nullopt);
}

void MoviePlayerController::leave()
{
    setPiPPresented(false);
    savePlaybackProgressAndStop();
    m_seek.cancel();
    m_hideControls.cancel();
    m_openSubtitleSheet.cancel();
    ++m_session;
}

void MoviePlayerController::savePlaybackProgressAndStop()
{
    if (m_closed)
        return;
    m_closed = true;
    if (m_movie && m_started) {
        const double position = displayedPosition();
        const double duration = engineDuration();
        if (position > 30 && duration > 0)
            m_services.storage->saveMoviePosition(*m_movie, position, duration);
        if (position > 60) {
            WatchHistoryItem item;
            item.id = QStringLiteral("movie_") + QString::number(m_movie->streamId);
            item.itemType = WatchHistoryItem::ItemType::movie;
            item.title = m_movie->name;
            item.watchedAt = QDateTime::currentDateTimeUtc();
            item.duration = position;
            item.totalDuration = duration > 0 ? std::optional<double>(duration) : std::nullopt;
            item.imageURL = m_movie->cover ? m_movie->cover : m_movie->streamIcon;
            item.itemId = QString::number(m_movie->streamId);
            m_services.storage->addToWatchHistory(item);
        }
        m_services.coordinator->stop();
    }
    emit playbackChanged();
}

// ---------------------------------------------------------------------------
// Readings

std::optional<PlayerKind> MoviePlayerController::activeKind() const
{
    return m_services.coordinator->activeKind();
}

QString MoviePlayerController::activeKindRaw() const
{
    const auto kind = activeKind();
    return kind ? toRaw(*kind) : QString();
}

PlaybackEngine *MoviePlayerController::activeEngine() const
{
    return m_services.coordinator->activeEngine();
}

PlaybackEngine *MoviePlayerController::readingEngine() const
{
    return m_readings.engine();
}

double MoviePlayerController::displayedPosition() const
{
    return m_isSeeking ? m_seekTime : m_readings.currentTime();
}

double MoviePlayerController::engineDuration() const
{
    return m_readings.duration();
}

bool MoviePlayerController::engineIsPlaying() const
{
    return m_readings.isPlaying();
}

bool MoviePlayerController::engineIsBuffering() const
{
    return m_readings.isBuffering();
}

double MoviePlayerController::bufferedPosition() const
{
    return m_readings.bufferedTime();
}

QString MoviePlayerController::elapsedText() const
{
    return PlayerFormat::formatTime(displayedPosition());
}

QString MoviePlayerController::durationText() const
{
    return PlayerFormat::formatTime(engineDuration());
}

double MoviePlayerController::progressFraction() const
{
    const double duration = engineDuration();
    if (!PlayerSteps::isKnownDuration(duration))
        return 0;
    return std::clamp(displayedPosition() / duration, 0.0, 1.0);
}

double MoviePlayerController::bufferedFraction() const
{
    const double duration = engineDuration();
    if (!PlayerSteps::isKnownDuration(duration))
        return 0;
    return std::clamp(bufferedPosition() / duration, 0.0, 1.0);
}

bool MoviePlayerController::offersTracks() const
{
    const auto kind = activeKind();
    return !kind || *kind == PlayerKind::vlc;
}

QString MoviePlayerController::surfaceKind() const
{
    const auto kind = activeKind();
    return kind && *kind != PlayerKind::vlc ? toRaw(*kind) : QStringLiteral("vlc");
}

QString MoviePlayerController::surfaceIdentity() const
{
    // Between a play request and the engine that takes it there is nothing
    // to show: no surface is made for an engine that may never play.
    if (!m_movie || !m_streamURL || !activeKind())
        return QString();
    const QString kind = surfaceKind();
    const QString suffix
        = kind == QLatin1String("avplayer") ? QStringLiteral("-av") : QLatin1Char('-') + kind;
    return QString::number(m_movie->streamId) + QLatin1Char('-') + *m_streamURL + suffix;
}

QString MoviePlayerController::miniSurfaceIdentity() const
{
    if (!m_movie)
        return QString();
    const QString kind = surfaceKind();
    const QString suffix
        = kind == QLatin1String("avplayer") ? QStringLiteral("-pip-av") : QStringLiteral("-pip-") + kind;
    return QString::number(m_movie->streamId) + QLatin1Char('-')
        + m_streamURL.value_or(QStringLiteral("active")) + suffix;
}

// ---------------------------------------------------------------------------
// Film texts

MoviePlayerDetails MoviePlayerController::details() const
{
    return MoviePlayerDetails(m_movie.value_or(Movie()), m_tmdbDetail);
}

QString MoviePlayerController::displayTitle() const
{
    return details().title();
}

QString MoviePlayerController::displayYear() const
{
    return orEmpty(details().year());
}

QString MoviePlayerController::displayGenres() const
{
    return orEmpty(details().genres());
}

QString MoviePlayerController::displayOverview() const
{
    return orEmpty(details().overview());
}

QString MoviePlayerController::displayRuntime() const
{
    return orEmpty(details().runtime());
}

QString MoviePlayerController::displayDirector() const
{
    return orEmpty(details().director());
}

QString MoviePlayerController::ratingText() const
{
    const std::optional<double> rating = details().rating();
    return rating ? QString::asprintf("%.1f", *rating) : QString();
}

QVariantList MoviePlayerController::displayCast() const
{
    QVariantList list;
    for (const MoviePlayerDetails::CastEntry &entry : details().cast()) {
        list.append(QVariantMap { { QStringLiteral("name"), entry.name },
            { QStringLiteral("character"), entry.character ? QVariant(*entry.character) : QVariant() },
            { QStringLiteral("initials"), MoviePlayerDetails::initials(entry.name) } });
    }
    return list;
}

QVariantList MoviePlayerController::similarFilms() const
{
    const bool turkish = m_services.turkish && m_services.turkish();
    QVariantList list;
    for (const TMDBSearchResult &film : details().similar()) {
        std::optional<QUrl> poster;
        if (film.posterPath && m_services.posterURL)
            poster = m_services.posterURL(*film.posterPath);
        list.append(QVariantMap { { QStringLiteral("id"), film.id },
            { QStringLiteral("title"), MoviePlayerDetails::similarTitle(film, turkish) },
            { QStringLiteral("posterURL"), poster ? poster->toString() : QString() } });
    }
    return list;
}

QString MoviePlayerController::backdropURL() const
{
    const std::optional<QUrl> url = details().backdropURL(m_services.backdropURL);
    return url ? url->toString() : QString();
}

QVariant MoviePlayerController::rememberedTmdbId() const
{
    if (!m_movie)
        return QVariant();
    if (m_movie->tmdbId)
        return QVariant::fromValue(*m_movie->tmdbId);
    const std::optional<qint64> remembered = m_services.storage->tmdbIdForMovie(m_movie->streamId);
    return remembered ? QVariant::fromValue(*remembered) : QVariant();
}

// ---------------------------------------------------------------------------
// Keys and commands

bool MoviePlayerController::handleKey(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Space:
        togglePlayPause();
        return true;
    case Qt::Key_Left:
        accumulateSeek(-1);
        return true;
    case Qt::Key_Right:
        accumulateSeek(+1);
        return true;
    case Qt::Key_Up:
        stepVolume(PlayerSteps::volumeStep);
        return true;
    case Qt::Key_Down:
        stepVolume(-PlayerSteps::volumeStep);
        return true;
    case Qt::Key_Escape:
        handleEscapeKey();
        return true;
    default:
        break;
    }
    if (text == QLatin1String("f"))
        toggleWindowFullScreen();
    else if (text == QLatin1String("m"))
        toggleMute();
    else if (text == QLatin1String("i"))
        showInformation();
    else if (text == QLatin1String("s"))
        handleSidebarKey();
    else if (text == QLatin1String("t"))
        handleTrackKey();
    else
        return false;
    return true;
}

void MoviePlayerController::togglePlayPause()
{
    if (PlaybackEngine *engine = activeEngine()) {
        if (engineIsPlaying())
            engine->pause();
        else
            engine->play();
    }
    scheduleAutoHide();
}

void MoviePlayerController::playPauseIfReady()
{
    if (isReady())
        togglePlayPause();
}

void MoviePlayerController::miniPlayerPlayPause()
{
    if (engineIsBuffering() && !engineIsPlaying())
        return;
    togglePlayPause();
}

void MoviePlayerController::accumulateSeek(int direction)
{
    m_seek.accumulate(direction);
}

void MoviePlayerController::applyAccumulatedSeek(double seconds)
{
    seekActive(PlayerSteps::seekTarget(displayedPosition(), seconds, engineDuration()));
    scheduleAutoHide();
}

void MoviePlayerController::skipBackward()
{
    seekActive(PlayerSteps::seekTarget(displayedPosition(), -PlayerSteps::seekStep, engineDuration()));
    scheduleAutoHide();
}

void MoviePlayerController::skipForward()
{
    seekActive(PlayerSteps::seekTarget(displayedPosition(), PlayerSteps::seekStep, engineDuration()));
    scheduleAutoHide();
}

void MoviePlayerController::seekActive(double target)
{
    if (PlaybackEngine *engine = activeEngine())
        engine->seek(target);
}

void MoviePlayerController::stepVolume(double step)
{
    m_volume.stepVolume(step);
}

void MoviePlayerController::toggleMute()
{
    m_volume.toggleMute();
}

void MoviePlayerController::handleEscapeKey()
{
    if (m_isFullscreen) {
        toggleWindowFullScreen();
        return;
    }
    // The screen's going away saves and stops (leave()).
    if (m_navigation)
        m_navigation->setPlayingMovie(std::nullopt);
}

void MoviePlayerController::toggleWindowFullScreen()
{
    if (m_services.toggleWindowFullScreen)
        m_services.toggleWindowFullScreen();
}

void MoviePlayerController::fullScreenEntered()
{
    m_sidebarWasVisibleBeforeFullscreen = m_showSidebar;
    m_isFullscreen = true;
    m_showFullscreenPanel = false;
    m_showSidebar = false;
    emit viewStateChanged();
}

void MoviePlayerController::fullScreenExited()
{
    m_isFullscreen = false;
    m_showFullscreenPanel = false;
    if (m_sidebarWasVisibleBeforeFullscreen)
        m_showSidebar = true;
    emit viewStateChanged();
}

void MoviePlayerController::showInformation()
{
    if (m_isFullscreen) {
        setShowControls(true);
        changeViewState(m_showFullscreenPanel, !m_showFullscreenPanel);
    } else {
        setShowVideoInfo(true);
    }
    scheduleAutoHide();
}

void MoviePlayerController::closeFullscreenPanel()
{
    changeViewState(m_showFullscreenPanel, false);
}

void MoviePlayerController::handleSidebarKey()
{
    if (!m_isFullscreen)
        toggleSidebar();
}

void MoviePlayerController::toggleSidebar()
{
    changeViewState(m_showSidebar, !m_showSidebar);
}

void MoviePlayerController::handleTrackKey()
{
    if (offersTracks())
        openTrackSelector();
}

void MoviePlayerController::openTrackSelector()
{
    m_tracks.refresh();
    setShowTrackSelector(true);
}

void MoviePlayerController::appearanceTapped()
{
    cycleVideoDim();
    scheduleAutoHide();
}

void MoviePlayerController::cycleVideoDim()
{
    if (m_videoDimLevel < 0.1)
        m_videoDimLevel = 0.18;
    else if (m_videoDimLevel < 0.25)
        m_videoDimLevel = 0.34;
    else
        m_videoDimLevel = 0;
    emit viewStateChanged();
}

// ---------------------------------------------------------------------------
// Pointer

void MoviePlayerController::handleHover(bool inside)
{
    if (!inside)
        return;
    setShowControls(true);
    scheduleAutoHide();
}

void MoviePlayerController::toggleControls()
{
    setShowControls(!m_showControls);
    if (m_showControls)
        scheduleAutoHide();
}

void MoviePlayerController::scheduleAutoHide()
{
    m_hideControls.cancel();
    m_hideControls = m_services.clock->schedule(PlayerSteps::autoHideDelay, [this] {
        // A paused or buffering film keeps its controls.
        if (engineIsPlaying())
            setShowControls(false);
    });
}

void MoviePlayerController::togglePictureInPicture()
{
    setPiPPresented(!m_isPiPPresented);
    setShowControls(true);
    scheduleAutoHide();
}

void MoviePlayerController::closeMiniPlayer()
{
    setPiPPresented(false);
    setShowControls(true);
}

void MoviePlayerController::scrubTo(double fraction)
{
    const double target = PlayerSteps::scrubTarget(fraction, engineDuration());
    // While the length is unknown the bar stands for no time at all.
    if (target < 0)
        return;
    m_isSeeking = true;
    m_seekTime = target;
    emit readingsChanged();
}

void MoviePlayerController::endScrub(double fraction)
{
    const double target = PlayerSteps::scrubTarget(fraction, engineDuration());
    if (target >= 0)
        seekActive(target);
    m_isSeeking = false;
    emit readingsChanged();
}

// ---------------------------------------------------------------------------
// Sheets

void MoviePlayerController::setPiPPresented(bool presented)
{
    if (m_isPiPPresented == presented)
        return;
    m_isPiPPresented = presented;
    emit viewStateChanged();
    emit readingsChanged();
}

void MoviePlayerController::setShowTrackSelector(bool show)
{
    changeViewState(m_showTrackSelector, show);
}

void MoviePlayerController::setShowVideoInfo(bool show)
{
    changeViewState(m_showVideoInfo, show);
}

void MoviePlayerController::setShowOnlineSubtitleSheet(bool show)
{
    changeViewState(m_showOnlineSubtitleSheet, show);
}

void MoviePlayerController::openOnlineSubtitleSearch()
{
    setShowTrackSelector(false);
    // The selector's sheet has gone before the search sheet comes.
    m_openSubtitleSheet.cancel();
    m_openSubtitleSheet = m_services.clock->schedule(
        std::chrono::milliseconds(300), [this] { setShowOnlineSubtitleSheet(true); });
}

void MoviePlayerController::loadDownloadedSubtitle(const QUrl &file, const QString &name)
{
    if (m_closed)
        return;
    if (VLCPlaybackService *vlc = m_services.vlc ? m_services.vlc() : nullptr)
        vlc->addExternalSubtitle(file, true, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}

void MoviePlayerController::setShowControls(bool show)
{
    changeViewState(m_showControls, show);
}

void MoviePlayerController::changeViewState(bool &field, bool value)
{
    if (field == value)
        return;
    field = value;
    emit viewStateChanged();
}
