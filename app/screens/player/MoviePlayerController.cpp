/*
 * Implements the film player screen's controller. It builds the film's stream address from the
 * current playlist, either at once or after asking the provider for the container extension. It
 * then sends one play request, with a resume position that is read once from preferences, and
 * looks up TMDB detail for the screen texts. Most controls and readings are forwarded to
 * PlayerCore, whose change signals are relayed. After co_await, the asynchronous work checks the
 * QPointer and the session counter (for TMDB also a generation counter) before writing state, so
 * answers arriving after the screen has gone or after a newer request are dropped.
 */
#include "MoviePlayerController.h"

#include "MovieStreamAddress.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCPlaybackService.h"
#include "app/shell/NavigationManager.h"
#include "shared/persistence/StorageService.h"
#include "shared/persistence/WatchHistoryItem.h"
#include "shared/platform/Preferences.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QVariantMap>

#include <cmath>

Q_LOGGING_CATEGORY(lcMoviePlayer, "zumli.player.movie")

namespace {

// Turns an absent text into an empty QString, so the QML string properties never carry a null.
QString orEmpty(const std::optional<QString> &text)
{
    return text.value_or(QString());
}

} // namespace

// Delegates to the main constructor with the program-wide services from
// MoviePlayerServices::shared().
MoviePlayerController::MoviePlayerController(QObject *parent)
    : MoviePlayerController(MoviePlayerServices::shared(), parent)
{ }

// m_services is declared before m_core, so it is already moved in when the core's initializer
// reads it; reordering those members would hand the core empty services. The settings lambdas
// capture the storage handle itself, not this.
MoviePlayerController::MoviePlayerController(MoviePlayerServices services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_core(PlayerCore::Services { m_services.coordinator, m_services.clock, m_services.notifications,
          m_services.toggleWindowFullScreen, m_services.vlc,
          [storage = m_services.storage] { return storage->loadSettings(); },
          [storage = m_services.storage](const AppSettings &settings) { storage->saveSettings(settings); } })
{
    // Relays the core's signals so the view-state and reading properties declared here get their
    // NOTIFY.
    connect(&m_core, &PlayerCore::viewStateChanged, this, &MoviePlayerController::viewStateChanged);
    connect(&m_core, &PlayerCore::readingsChanged, this, &MoviePlayerController::readingsChanged);
    // Each interface language change republishes the texts and may ask TMDB again; see
    // followLanguage().
    m_services.notifications->observe(
        NotificationNames::languageDidChange, this, [this](const QVariant &) { followLanguage(); });
}

MoviePlayerController::~MoviePlayerController() = default;

// For example, stream id 42 gives "movie_start_position_42".
QString MoviePlayerController::startPositionKey(qint64 streamId)
{
    return QStringLiteral("movie_start_position_") + QString::number(streamId);
}

std::optional<double> MoviePlayerController::resumePosition(double stored)
{
    // NaN, infinities and negative values all become 0, so the threshold below only ever sees a
    // finite, non-negative number.
    const double position = std::isfinite(stored) ? std::max(stored, 0.0) : 0.0;
    // For example, 10 gives none (play from the start), 10.5 gives 10.5, and -5 becomes 0 and
    // gives none.
    return position > 10 ? std::optional<double>(position) : std::nullopt;
}

// ---------------------------------------------------------------------------
// Inputs

QVariant MoviePlayerController::movieValue() const
{
    // An empty QVariant while no film has been set.
    return m_movie ? QVariant::fromValue(*m_movie) : QVariant();
}

void MoviePlayerController::setMovieValue(const QVariant &value)
{
    // Only a QVariant that holds a Movie is taken; any other value is ignored without a signal.
    if (value.metaType() == QMetaType::fromType<Movie>())
        setMovie(value.value<Movie>());
}

void MoviePlayerController::setMovie(const Movie &movie)
{
    // Once playback has started the film is fixed, so the stream, the saved position and the
    // history entry all belong to the same film.
    if (m_started)
        return;
    m_movie = movie;
    emit movieChanged();
    emit detailsChanged();
}

void MoviePlayerController::setNavigation(NavigationManager *navigation)
{
    // Setting the same manager again emits nothing.
    if (m_navigation == navigation)
        return;
    m_navigation = navigation;
    emit navigationChanged();
}

// ---------------------------------------------------------------------------
// Lifecycle

void MoviePlayerController::start()
{
    // Runs once, and only after a film has been set; otherwise the call does nothing.
    if (m_started || !m_movie)
        return;
    // Set before preparePlayback(), because savePlaybackProgressAndStop() saves and stops only a
    // started screen.
    m_started = true;
    preparePlayback();
    // The task is not awaited; the coroutine carries on by itself and guards its own writes with
    // the session and generation checks.
    QCoro::Task<> task = loadTMDBDetails(*m_movie, m_session);
    Q_UNUSED(task);
}

void MoviePlayerController::preparePlayback()
{
    const std::optional<Playlist> playlist = m_services.storage->getCurrentPlaylist();
    // Without a current playlist nothing plays, and m_isLoading stays true.
    if (!playlist)
        return;
    // When the address can be built straight from the film and playlist, playback starts
    // synchronously.
    if (const std::optional<QString> address = MovieStreamAddress::immediate(*m_movie, *playlist)) {
        m_streamURL = address;
        startPlayback(*address);
        return;
    }
    // Otherwise the provider is asked for the film's container extension first, and playback
    // starts when that answer comes back.
    if (MovieStreamAddress::needsProviderInfo(*m_movie, *playlist)) {
        QCoro::Task<> task = fetchStreamExtension(*m_movie, *playlist, m_session);
        Q_UNUSED(task);
        return;
    }
    // Neither case applies, so nothing plays and the loading state stays on; only a warning is
    // logged.
    qCWarning(lcMoviePlayer) << "film" << m_movie->streamId << "of an M3U playlist has no address";
}

QCoro::Task<> MoviePlayerController::fetchStreamExtension(Movie movie, Playlist playlist, quint64 session)
{
    // Detects whether the controller was destroyed while the coroutine was suspended.
    QPointer<MoviePlayerController> self(this);
    QString extension;
    try {
        // Any std::exception leaves the extension empty, and the address is still built from it
        // below.
        const Movie info = co_await m_services.fetchMovieInfo(movie.streamId);
        extension = info.containerExtension.value_or(QString());
    } catch (const std::exception &error) {
        qCInfo(lcMoviePlayer) << "film information failed, playing as mp4:" << error.what();
    }
    // A screen that has gone starts nothing.
    if (!self || session != m_session || m_closed)
        co_return;
    // The film and playlist are the copies passed in, not the members, so the address matches the
    // request that started this task.
    const QString address = MovieStreamAddress::withExtension(movie, playlist, extension);
    m_streamURL = address;
    startPlayback(address);
}

void MoviePlayerController::startPlayback(const QString &address)
{
    // Cleared here and nowhere else in the file, so isReady() stays false until an address has
    // been found.
    m_isLoading = false;
    const QString key = startPositionKey(m_movie->streamId);
    // The start position is read and removed at once, so the value handed over by the detail page
    // applies to a single play only.
    const double stored = m_services.preferences->number(key).value_or(0);
    m_services.preferences->remove(key);

    PlaybackRequest request;
    request.id = QString::number(m_movie->streamId);
    request.title = m_movie->name;
    request.streamURL = address;
    request.contentKind = ContentKind::movie;
    // For example, a stored value of 8 gives no start position and the film plays from the
    // beginning.
    request.startPosition = resumePosition(stored);
    m_services.coordinator->play(request);
    emit playbackChanged();
    emit readingsChanged();
}

AppLanguage MoviePlayerController::interfaceLanguage() const
{
    // English is used when the services carry no language function.
    return m_services.language ? m_services.language() : AppLanguage::english;
}

void MoviePlayerController::followLanguage()
{
    emit detailsChanged();
    // Texts are republished in every case, but TMDB is asked again only while the screen is
    // playing and not yet closed.
    if (m_started && !m_closed && m_movie) {
        QCoro::Task<> task = loadTMDBDetails(*m_movie, m_session);
        Q_UNUSED(task);
    }
}

QCoro::Task<> MoviePlayerController::loadTMDBDetails(Movie movie, quint64 session)
{
    QPointer<MoviePlayerController> self(this);
    // Each lookup takes a new generation; only the one still equal to m_tmdbGeneration on return
    // writes its answer.
    const quint64 generation = ++m_tmdbGeneration;
    const std::optional<qint64> remembered = m_services.storage->tmdbIdForMovie(movie.streamId);
    // The year is the first four characters of the release date. For example, "2019-05-01" gives
    // "2019", while "201" gives none.
    const std::optional<QString> year = movie.releaseDate && movie.releaseDate->size() > 3
        ? std::optional<QString>(movie.releaseDate->left(4))
        : std::nullopt;
    std::optional<TMDBMovieDetail> detail;
    try {
        // An id stored earlier for this stream wins over the film's own tmdbId.
        detail
            = co_await m_services.findMovieDetail(movie.name, year, remembered ? remembered : movie.tmdbId);
    } catch (const std::exception &) {
        // Any std::exception counts as no detail, so the texts fall back to the playlist's data.
        detail.reset();
    }
    if (!self || session != m_session || generation != m_tmdbGeneration)
        co_return; // the screen went, or a newer lookup (in a newer language) took over
    // The found id is stored only when none was stored before, so a later lookup reuses it.
    if (!remembered && detail)
        m_services.storage->setTmdbIdForMovie(detail->id, movie.streamId);
    // A failed lookup also lands, and it clears any detail an earlier lookup had set.
    m_tmdbDetail = detail;
    emit detailsChanged();
}

void MoviePlayerController::close()
{
    // Saving comes before navigation clears the playing film; leave() then finds m_closed set and
    // does not save a second time.
    savePlaybackProgressAndStop();
    if (m_navigation)
        m_navigation->setPlayingMovie(std::nullopt);
}

void MoviePlayerController::leave()
{
    setPiPPresented(false);
    savePlaybackProgressAndStop();
    m_core.leave();
    // Moves the session on, so pending provider and TMDB answers are dropped when they return.
    ++m_session;
}

void MoviePlayerController::savePlaybackProgressAndStop()
{
    // Guarded by m_closed, so close() followed by leave() saves and stops only once.
    if (m_closed)
        return;
    m_closed = true;
    if (m_movie && m_started) {
        const double position = displayedPosition();
        const double duration = engineDuration();
        // Positions are in seconds. For example, 45 s of a 5400 s film saves the position but adds
        // no history entry, while 90 s does both.
        if (position > 30 && duration > 0)
            m_services.storage->saveMoviePosition(*m_movie, position, duration);
        if (position > 60) {
            WatchHistoryItem item;
            item.id = QStringLiteral("movie_") + QString::number(m_movie->streamId);
            item.itemType = WatchHistoryItem::ItemType::movie;
            item.title = m_movie->name;
            item.watchedAt = QDateTime::currentDateTimeUtc();
            item.duration = position;
            // No total duration is recorded while the engine reports none.
            item.totalDuration = duration > 0 ? std::optional<double>(duration) : std::nullopt;
            // The cover is preferred, and the stream icon is used when there is no cover.
            item.imageURL = m_movie->cover ? m_movie->cover : m_movie->streamIcon;
            item.itemId = QString::number(m_movie->streamId);
            m_services.storage->addToWatchHistory(item);
        }
        // The coordinator is stopped only for a screen that started playback.
        m_services.coordinator->stop();
    }
    // Emitted even when nothing had started, so the view re-reads isLoading and streamURL.
    emit playbackChanged();
}

// ---------------------------------------------------------------------------
// Readings

std::optional<PlayerKind> MoviePlayerController::activeKind() const
{
    return m_core.activeKind();
}

QString MoviePlayerController::activeKindRaw() const
{
    return m_core.activeKindRaw();
}

PlaybackEngine *MoviePlayerController::activeEngine() const
{
    return m_core.activeEngine();
}

double MoviePlayerController::displayedPosition() const
{
    return m_core.position();
}

double MoviePlayerController::engineDuration() const
{
    return m_core.duration();
}

bool MoviePlayerController::engineIsPlaying() const
{
    return m_core.isPlaying();
}

bool MoviePlayerController::engineIsBuffering() const
{
    return m_core.isBuffering();
}

double MoviePlayerController::bufferedPosition() const
{
    return m_core.bufferedTime();
}

QString MoviePlayerController::elapsedText() const
{
    return m_core.elapsedText();
}

QString MoviePlayerController::durationText() const
{
    return m_core.durationText();
}

double MoviePlayerController::progressFraction() const
{
    return m_core.progressFraction();
}

double MoviePlayerController::bufferedFraction() const
{
    return m_core.bufferedFraction();
}

bool MoviePlayerController::offersTracks() const
{
    return m_core.offersTracks();
}

QString MoviePlayerController::surfaceKind() const
{
    return m_core.surfaceKind();
}

QString MoviePlayerController::surfaceIdentity() const
{
    // Between a play request and the engine that takes it there is nothing
    // to show: no surface is made for an engine that may never play.
    if (!m_movie || !m_streamURL || !activeKind())
        return QString();
    return QString::number(m_movie->streamId) + QLatin1Char('-') + *m_streamURL + QLatin1Char('-')
        + m_core.surfaceSuffix();
}

QString MoviePlayerController::miniSurfaceIdentity() const
{
    // Unlike the main surface, the mini surface exists before an address is known, with "active"
    // in its place.
    if (!m_movie)
        return QString();
    return QString::number(m_movie->streamId) + QLatin1Char('-')
        + m_streamURL.value_or(QStringLiteral("active")) + QStringLiteral("-pip-") + m_core.surfaceSuffix();
}

// ---------------------------------------------------------------------------
// Film texts

MoviePlayerDetails MoviePlayerController::details() const
{
    // A fresh value is built on each call, from the film or from a default Movie while none is
    // set.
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
    return orEmpty(details().runtime(interfaceLanguage()));
}

QString MoviePlayerController::displayDirector() const
{
    return orEmpty(details().director());
}

QString MoviePlayerController::ratingText() const
{
    const std::optional<double> rating = details().rating();
    // One decimal place is shown, so 7.84 becomes "7.8".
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
    const AppLanguage language = interfaceLanguage();
    QVariantList list;
    for (const TMDBSearchResult &film : details().similar()) {
        std::optional<QUrl> poster;
        // A poster URL is built only when the film has a poster path and the services supply a
        // builder; otherwise the entry gets an empty string.
        if (film.posterPath && m_services.posterURL)
            poster = m_services.posterURL(*film.posterPath);
        list.append(QVariantMap { { QStringLiteral("id"), film.id },
            { QStringLiteral("title"), MoviePlayerDetails::similarTitle(film, language) },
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
    // The film's own tmdbId comes before the stored one here, which is the reverse of the order
    // loadTMDBDetails() uses.
    if (m_movie->tmdbId)
        return QVariant::fromValue(*m_movie->tmdbId);
    const std::optional<qint64> remembered = m_services.storage->tmdbIdForMovie(m_movie->streamId);
    return remembered ? QVariant::fromValue(*remembered) : QVariant();
}

// ---------------------------------------------------------------------------
// Keys and commands

bool MoviePlayerController::handleKey(int key, const QString &text)
{
    // Escape is always handled here; every other key goes to the core.
    if (key == Qt::Key_Escape) {
        handleEscapeKey();
        return true;
    }
    return m_core.handleKey(key, text);
}

void MoviePlayerController::togglePlayPause()
{
    m_core.togglePlayPause();
}

void MoviePlayerController::playPauseIfReady()
{
    // Ignored while the address is still loading or the core reports itself busy.
    if (isReady())
        m_core.togglePlayPause();
}

void MoviePlayerController::miniPlayerPlayPause()
{
    m_core.miniPlayerPlayPause();
}

void MoviePlayerController::accumulateSeek(int direction)
{
    m_core.accumulateSeek(direction);
}

void MoviePlayerController::skipBackward()
{
    m_core.skipBackward();
}

void MoviePlayerController::skipForward()
{
    m_core.skipForward();
}

void MoviePlayerController::stepVolume(double step)
{
    m_core.stepVolume(step);
}

void MoviePlayerController::toggleMute()
{
    m_core.toggleMute();
}

void MoviePlayerController::handleEscapeKey()
{
    // A first Escape only leaves full screen; only when the core did not do so is the screen
    // closed.
    if (m_core.leaveFullScreenOnEscape())
        return;
    // The screen's going away saves and stops (leave()).
    if (m_navigation)
        m_navigation->setPlayingMovie(std::nullopt);
}

void MoviePlayerController::toggleWindowFullScreen()
{
    m_core.toggleWindowFullScreen();
}

void MoviePlayerController::showInformation()
{
    m_core.showInformation();
}

void MoviePlayerController::closeFullscreenPanel()
{
    m_core.closeFullscreenPanel();
}

void MoviePlayerController::handleSidebarKey()
{
    m_core.handleSidebarKey();
}

void MoviePlayerController::toggleSidebar()
{
    m_core.toggleSidebar();
}

void MoviePlayerController::handleTrackKey()
{
    m_core.handleTrackKey();
}

void MoviePlayerController::openTrackSelector()
{
    m_core.openTrackSelector();
}

void MoviePlayerController::appearanceTapped()
{
    // Has the same effect as cycleVideoDim().
    m_core.cycleVideoDim();
}

void MoviePlayerController::cycleVideoDim()
{
    m_core.cycleVideoDim();
}

// ---------------------------------------------------------------------------
// Pointer

void MoviePlayerController::handleHover(bool inside)
{
    m_core.handleHover(inside);
}

void MoviePlayerController::toggleControls()
{
    m_core.toggleControls();
}

void MoviePlayerController::scheduleAutoHide()
{
    m_core.scheduleAutoHide();
}

void MoviePlayerController::togglePictureInPicture()
{
    m_core.togglePictureInPicture();
}

void MoviePlayerController::closeMiniPlayer()
{
    m_core.closeMiniPlayer();
}

void MoviePlayerController::scrubTo(double fraction)
{
    m_core.scrubTo(fraction);
}

void MoviePlayerController::endScrub(double fraction)
{
    m_core.endScrub(fraction);
}

// ---------------------------------------------------------------------------
// Sheets

void MoviePlayerController::setPiPPresented(bool presented)
{
    m_core.setPiPPresented(presented);
}

void MoviePlayerController::setShowTrackSelector(bool show)
{
    m_core.setShowTrackSelector(show);
}

void MoviePlayerController::setShowVideoInfo(bool show)
{
    m_core.setShowVideoInfo(show);
}

void MoviePlayerController::setShowOnlineSubtitleSheet(bool show)
{
    m_core.setShowOnlineSubtitleSheet(show);
}

void MoviePlayerController::openOnlineSubtitleSearch()
{
    m_core.openOnlineSubtitleSearch();
}

void MoviePlayerController::loadDownloadedSubtitle(const QUrl &file, const QString &name)
{
    // Nothing is added once the screen has saved and stopped.
    if (m_closed)
        return;
    // Nothing happens when the services have no libvlc accessor or it returns no engine; an empty
    // name passes no name.
    if (VLCPlaybackService *vlc = m_services.vlc ? m_services.vlc() : nullptr)
        vlc->addExternalSubtitle(file, true, name.isEmpty() ? std::nullopt : std::optional<QString>(name));
}
