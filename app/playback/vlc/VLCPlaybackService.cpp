/*
 * Drives a single libvlc media player and publishes its state (playing, buffering, time, length,
 * ended, tracks) to the rest of the program. A library and a player come from the Backend's
 * factories. startStream() gives the player a media and starts a tick that runs pollPlayerState()
 * every 250 ms. Each tick runs the state steps, then holdSeekPosition(), restoreAfterRestart() and
 * releaseRestartPosition(), in that order. Stopping bumps m_tickGeneration and m_streamGeneration
 * so that callbacks already scheduled for an old stream do nothing. When the subtitle style or
 * buffer level differs from what the library and media were built with, rebuildKeepingStream()
 * captures the stream's place, pause and subtitles, makes a new library and player, and restarts
 * the stream there.
 */
#include "app/playback/vlc/VLCPlaybackService.h"

#include "app/playback/FullscreenCoordinator.h"
#include "app/playback/PlaybackCoordinator.h"
#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCDrawableContainerView.h"
#include "app/playback/vlc/VLCLibrary.h"
#include "app/playback/vlc/VLCLibraryPreparation.h"
#include "app/playback/vlc/VLCMedia.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCNativeLibrary.h"
#include "shared/persistence/StorageService.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QSet>

#include <algorithm>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// The tick reschedules itself each time, so the player is read about four times a second.
constexpr PlaybackClock::Duration pollInterval = 250ms;
// A stream started before there is a player or a drawable is parked and tried again after this
// delay, as many times as it takes.
constexpr PlaybackClock::Duration drawableRetryDelay = 200ms;
// A buffering spell after playback has started is shown only if the player is still buffering this
// long after it began.
constexpr PlaybackClock::Duration bufferingStabilizationDelay = 1000ms;
// With 15 looks this far apart, an added subtitle file's track is searched for over about 6 s in
// all.
constexpr PlaybackClock::Duration subtitleNamingDelay = 400ms;
// libvlc lists an added file's track in its own time (later on a busy
// machine, or while the stream pauses): looked for this many times.
constexpr int subtitleNamingLooks = 15;
// An item that ends this early (and more than this many seconds before its
// length) was cut off, not played to its end.
constexpr double cutShare = 0.95;
// Example: a 3600 s item ending at 3000 s gives 3000/3600 = 0.83 < 0.95 with 600 s > 5 s left, so
// it is cut. A 60 s item ending at 56 s gives 0.93, but only 4 s are left, so it counts as ended.
constexpr double cutMargin = 5.0;

// Label of the first subtitle entry, index -1, which turns subtitles off.
const QString kSubtitleOffName = QStringLiteral("Kapalı");

// Seconds to libvlc's whole milliseconds, within its signed 32-bit range.
qint32 toMilliseconds(double seconds)
{
    // Example: 1.5 s gives 1500 ms.
    const double ms = seconds * 1000.0;
    // The negated test also catches NaN, so NaN, negative and zero all give 0.
    if (!(ms > 0))
        return 0;
    // Anything from 2147483647 ms (about 24.8 days) up is clamped to that value.
    if (ms >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    // The conversion truncates: 1.0009 s gives 1000 ms.
    return qint32(ms);
}

} // namespace

// ---- shared instance ----

VLCPlaybackService::Backend VLCPlaybackService::nativeBackend(const QStringList &extraLibraryOptions)
{
    Backend backend;
    // The extra options go after the options asked for. A library already prepared for the whole
    // list is taken if the preparation has one; otherwise a new native library is made from that
    // list.
    backend.makeLibrary = [extraLibraryOptions](const QStringList &options) -> std::shared_ptr<VLCLibrary> {
        const QStringList all = options + extraLibraryOptions;
        if (std::shared_ptr<VLCLibrary> prepared = VLCLibraryPreparation::shared().take(all))
            return prepared;
        return VLCNativeLibrary::create(all);
    };
    // Used only when no library was made; see makeMediaPlayer() and startStream().
    backend.defaultLibrary
        = []() -> std::shared_ptr<VLCLibrary> { return VLCNativeLibrary::defaultLibrary(); };
    return backend;
}

namespace {
VLCPlaybackService *sharedInstance = nullptr;
} // namespace

VLCPlaybackService &VLCPlaybackService::shared()
{
    // Made on the first call, with the native backend, the stored settings and the system clock.
    if (!sharedInstance) {
        sharedInstance = new VLCPlaybackService(
            nativeBackend(), [] { return StorageService::shared().loadSettings(); }, PlaybackClock::system());
    }
    return *sharedInstance;
}

// Null until shared() has run, so callers can reach the instance without creating it.
VLCPlaybackService *VLCPlaybackService::sharedIfMade()
{
    return sharedInstance;
}

void VLCPlaybackService::prepareShared()
{
    // The instance already made its library in its constructor, so a prepared one would never be
    // taken.
    if (sharedInstance)
        return;
    // The options come from the stored subtitle settings, the same source the constructor reads.
    const bool started = VLCLibraryPreparation::shared().start(
        libraryOptions(StorageService::shared().loadSettings().subtitleSettings));
    // A quit during the preparation waits for it while the program's objects
    // are all still there (libvlc logs through them as it starts).
    if (started)
        qAddPostRoutine([] { VLCLibraryPreparation::shared().wait(); });
}

void VLCPlaybackService::registerQmlTypes()
{
    // The playback coordinator obtains the VLC engine through this factory as the shared instance.
    PlaybackCoordinator::setSharedEngineFactory(PlayerKind::vlc, [] { return &shared(); });
    const char *uri = "ZumliTV.Playback";
    qmlRegisterSingletonType<VLCPlaybackService>(
        uri, 1, 0, "VLCPlaybackService", [](QQmlEngine *, QJSEngine *) -> QObject * {
            QObject *object = &VLCPlaybackService::shared();
            // CppOwnership keeps the QML engine from deleting the process-wide instance.
            QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
            return object;
        });
    // QML can use the players the service exposes but cannot create one.
    qmlRegisterUncreatableType<VLCMediaPlayer>(
        uri, 1, 0, "VLCMediaPlayer", QStringLiteral("The libvlc engine makes its media players"));
    qmlRegisterType<VLCDrawableContainerView>(uri, 1, 0, "VLCDrawableContainerView");
    qmlRegisterType<FullscreenCoordinator>(uri, 1, 0, "FullscreenCoordinator");
}

// ---- creation ----

VLCPlaybackService::VLCPlaybackService(
    Backend backend, SettingsSource settings, PlaybackClock &clock, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_settings(std::move(settings))
    , m_clock(clock)
{
    // Without a settings source, the defaults of AppSettings are used.
    if (!m_settings)
        m_settings = [] { return AppSettings(); };
    // Settings are read before the library is made, because libraryOptions() builds on the
    // subtitle settings just read.
    readSettings();
    if (m_backend.makeLibrary)
        m_vlcLibrary = m_backend.makeLibrary(libraryOptions());
    // Records the style the library was built with; reloadSettings() and instanceFollowsSettings()
    // compare against it.
    m_librarySubtitleSettings = m_currentSubtitleSettings;
    // Runs even without a library factory, falling back to the backend's default library.
    makeMediaPlayer();
}

VLCPlaybackService::~VLCPlaybackService()
{
    // Only releases: the player is not stopped first.
    m_timeUpdateTimer.cancel();
    // Cancelling stops pending ticks and checks. The subtitle-naming callbacks are not held
    // anywhere; their QPointer check is what makes them return.
    m_bufferingStabilizationTimer.cancel();
    m_pendingStreamRetry.cancel();
}

void VLCPlaybackService::readSettings()
{
    // Only the current values are updated here. The media keeps its own copies
    // (m_mediaBufferLevel, m_mediaSubtitleSettings), so a change shows as a difference between the
    // two.
    const AppSettings settings = m_settings();
    m_currentBufferLevel = settings.bufferLevel;
    m_currentSubtitleSettings = settings.subtitleSettings;
}

void VLCPlaybackService::makeMediaPlayer()
{
    std::shared_ptr<VLCLibrary> library = m_vlcLibrary;
    if (!library && m_backend.defaultLibrary)
        library = m_backend.defaultLibrary();
    // The old player stays alive until after mediaPlayerChanged has been emitted and is only then
    // destroyed.
    std::unique_ptr<VLCMediaPlayer> previous = std::move(m_mediaPlayer);
    // Without a library, m_mediaPlayer stays null, because the move left it empty.
    if (library)
        m_mediaPlayer = library->makeMediaPlayer();
    emit mediaPlayerChanged();
    previous.reset();
}

// ---- PlaybackEngine ----

void VLCPlaybackService::load(const PlaybackRequest &request)
{
    // Set before starting, since addExternalSubtitle() refuses files for a live channel.
    m_contentKind = request.contentKind;
    playStream(request.streamURL, request.startPosition);
}

void VLCPlaybackService::pause()
{
    m_pauseWhenStarted = false;
    // Recorded so that rebuildKeepingStream() and releaseRestartPosition() see the pause before
    // libvlc's state shows it.
    m_pauseRequested = true;
    if (m_mediaPlayer)
        m_mediaPlayer->pause();
    // The published state changes at once instead of waiting for the next tick.
    setIsPlaying(false);
    setIsBuffering(false);
}

void VLCPlaybackService::play()
{
    m_pauseWhenStarted = false;
    m_pauseRequested = false;
    // After an end and a rebuild there is no media, only the URL. The item is opened anew with no
    // start position.
    if (m_atEnd && m_mediaPlayer && !m_media && m_currentStreamURL) {
        // Ended, then rebuilt (a new subtitle style): the item is opened
        // again from its beginning.
        startStream(*m_currentStreamURL, std::nullopt);
        return;
    }
    // With the media still loaded, stop then play restarts libvlc from 0. The counters are reset
    // so that the next end needs a new start first.
    if (m_atEnd && m_mediaPlayer && m_media) {
        // An item that has ended plays again from its beginning, and its
        // next end is a new end.
        m_atEnd = false;
        m_mediaPlayer->stop();
        m_hasStartedPlaying = false;
        m_consecutivePlayingCount = 0;
        m_lastKnownState.reset();
        m_restartPosition.reset();
        m_playerTime = 0;
        setCurrentTime(0);
        setPlaybackEnded(false);
    }
    if (m_mediaPlayer)
        m_mediaPlayer->play();
    setIsPlaying(true);
    setIsBuffering(false);
}

void VLCPlaybackService::stop()
{
    // stopPlayback() keeps nothing of the end, because it is called with its default here.
    stopPlayback();
    // A parked stream is abandoned with it: it never starts later.
    forgetParkedStream();
    m_subtitlesToRestore.clear();
    m_subtitleTrackToRestore.reset();
    m_restartingItself = false;
    m_pauseWhenStarted = false;
    m_pauseRequested = false;
}

void VLCPlaybackService::seek(double position)
{
    // A NaN position is ignored.
    if (!m_mediaPlayer || std::isnan(position))
        return;
    double target = position;
    // Example: with a length of 120 s, a seek to 200 gives 120 and a seek to -5 gives 0.
    if (m_duration > 0)
        target = std::min(target, m_duration);
    target = std::max(target, 0.0);
    // The user's seek replaces a start position still on its way.
    m_startHold.release();
    m_restartPosition.reset();
    // With a known length the seek is sent at once. Otherwise it waits as a pending seek, which
    // the tick applies once the player is playing and seekable.
    if (m_duration > 0) {
        m_pendingSeekPosition.reset();
        m_mediaPlayer->setTime(toMilliseconds(target));
        setCurrentTime(target);
    } else {
        m_pendingSeekPosition = target;
    }
}

void VLCPlaybackService::setVolume(float value)
{
    // NaN gives 0. The 0..1 value maps to libvlc's 0..100, so 0.5 gives 50.
    const float volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (m_volume != volume) {
        m_volume = volume;
        emit volumeChanged();
    }
    // Sent on every call, even when the value did not change.
    if (m_mediaPlayer)
        m_mediaPlayer->setAudioVolume(int(volume * 100));
}

void VLCPlaybackService::setRate(float rate)
{
    if (m_playbackRate != rate) {
        m_playbackRate = rate;
        emit playbackRateChanged();
    }
    if (m_mediaPlayer)
        m_mediaPlayer->setRate(rate);
}

// ---- starting a stream ----

void VLCPlaybackService::playStream(const QString &url, std::optional<double> startPosition)
{
    // Strict parsing: an empty or invalid URL is ignored and the current stream keeps playing.
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid())
        return;
    // A stream from outside replaces whatever a restart meant to restore.
    m_subtitlesToRestore.clear();
    m_subtitleTrackToRestore.reset();
    m_restartingItself = false;
    m_pauseWhenStarted = false;
    m_pauseRequested = false;
    startStream(url, startPosition);
}

void VLCPlaybackService::startStream(const QString &url, std::optional<double> startPosition)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (url.isEmpty() || !parsed.isValid())
        return;
    // Set before the drawable check, so a parked stream is still the current stream for rebuilds
    // and refreshVideoInfo().
    m_currentStreamURL = url;
    // Any occurrence of "m3u8", in any case and anywhere in the URL (also in a query), selects the
    // HLS options.
    const bool isHLS = url.toLower().contains(QLatin1String("m3u8"));

    // The previous stream is stopped even when this one is only parked.
    stopPlayback();
    // A newer stream replaces a parked one.
    forgetParkedStream();
    // The start position becomes a pending seek that the tick applies once the stream runs.
    m_pendingSeekPosition = startPosition;

    if (!m_mediaPlayer || !m_mediaPlayer->drawable()) {
        m_pendingStreamURL = url;
        // Kept apart from the pending seek, because the retry's stopPlayback() clears
        // m_pendingSeekPosition.
        m_pendingStreamStartPosition = startPosition;
        QPointer<VLCPlaybackService> self(this);
        // The QPointer lets a retry that fires after the service is gone do nothing.
        m_pendingStreamRetry = m_clock.schedule(drawableRetryDelay, [self] {
            if (self)
                self->retryPendingStream();
        });
        return;
    }

    // Read again so that the media's options carry the newest buffer level and subtitle style.
    readSettings();

    std::shared_ptr<VLCLibrary> library = m_vlcLibrary;
    if (!library && m_backend.defaultLibrary)
        library = m_backend.defaultLibrary();
    m_media = library ? library->makeMedia(parsed) : nullptr;
    // When no media can be made, the service stays stopped, with m_currentStreamURL still set.
    if (!m_media)
        return;
    QStringList options = mediaOptions();
    if (isHLS)
        options += hlsOptions();
    for (const QString &option : std::as_const(options))
        m_media->addOption(option);
    // Records the settings the media was built with, for instanceFollowsSettings().
    m_mediaBufferLevel = m_currentBufferLevel;
    m_mediaSubtitleSettings = m_currentSubtitleSettings;

    m_mediaPlayer->setMedia(m_media);
    m_mediaPlayer->play();
    startTimeUpdateTimer();
    // Reported as playing at once. The first opening or buffering tick switches this to buffering.
    setIsPlaying(true);
    setIsBuffering(false);
}

void VLCPlaybackService::retryPendingStream()
{
    if (!m_pendingStreamURL)
        return;
    // Copied and cleared before startStream(), which forgets any parked stream and may park this
    // one again.
    const QString url = *m_pendingStreamURL;
    const std::optional<double> startPosition = m_pendingStreamStartPosition;
    m_pendingStreamURL.reset();
    m_pendingStreamStartPosition.reset();
    startStream(url, startPosition);
}

void VLCPlaybackService::forgetParkedStream()
{
    m_pendingStreamRetry.cancel();
    m_pendingStreamURL.reset();
    m_pendingStreamStartPosition.reset();
}

void VLCPlaybackService::stopPlayback(KeepEnd keepEnd)
{
    // Only a KeepEnd::yes call on an item at its end keeps its time, length and ended flag.
    const bool keep = keepEnd == KeepEnd::yes && m_atEnd;
    m_timeUpdateTimer.cancel();
    // A tick already scheduled with the old generation returns without polling or rescheduling,
    // which ends the chain.
    ++m_tickGeneration;
    m_bufferingStabilizationTimer.cancel();
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
    m_media.reset();
    m_externalSubtitleNames.clear();
    m_addedSubtitles.clear();
    m_mediaBufferLevel.reset();
    m_mediaSubtitleSettings.reset();
    // Subtitle-naming looks scheduled for the old stream see the new generation and stop.
    ++m_streamGeneration;
    setIsPlaying(false);
    if (!keep) {
        setCurrentTime(0);
        setDuration(0);
    }
    setIsBuffering(false);
    m_hasStartedPlaying = false;
    m_consecutivePlayingCount = 0;
    m_lastKnownState.reset();
    m_pendingSeekPosition.reset();
    m_startHold.release();
    m_restartPosition.reset();
    m_playerTime = 0;
    m_streamFailed = false;
    if (!keep) {
        m_atEnd = false;
        setPlaybackEnded(false);
    }
}

// ---- the poll ----

void VLCPlaybackService::startTimeUpdateTimer()
{
    m_timeUpdateTimer.cancel();
    m_hasStartedPlaying = false;
    m_consecutivePlayingCount = 0;
    // The tick chain starts with a fresh generation, so any chain left from before ends.
    scheduleTick(++m_tickGeneration);
}

void VLCPlaybackService::scheduleTick(quint64 generation)
{
    QPointer<VLCPlaybackService> self(this);
    m_timeUpdateTimer = m_clock.schedule(pollInterval, [self, generation] {
        if (!self || self->m_tickGeneration != generation)
            return;
        // Rescheduled before polling, with the same generation. A bump in between ends the chain
        // at the next tick.
        self->scheduleTick(generation);
        if (self->m_mediaPlayer)
            self->pollPlayerState(self->m_mediaPlayer.get());
    });
}

void VLCPlaybackService::resetPlayingState()
{
    m_consecutivePlayingCount = 0;
    setIsPlaying(false);
    setIsBuffering(false);
    m_hasStartedPlaying = false;
}

void VLCPlaybackService::markEnded()
{
    if (!m_playbackEnded)
        setPlaybackEnded(true);
}

void VLCPlaybackService::nearEndCheck(VLCMediaPlayer *player, double margin)
{
    // Needs a known length and a positive time.
    if (!(m_duration > 0 && m_playerTime > 0))
        return;
    // Example: with a margin of 2, a length of 3600 s and a time of 3598.5 s leave 1.5 s, so the
    // item is marked ended. m_atEnd is left alone, so play() simply continues.
    if (player->position() > 0.98f || m_duration - m_playerTime < margin)
        markEnded();
}

void VLCPlaybackService::pollPlayerState(VLCMediaPlayer *player)
{
    // The last published time, used by endedSteps() in case the player's time falls back when the
    // item ends.
    const double before = m_currentTime;
    m_playerTime = player->time() / 1000.0;
    // While a restart is under way, the restart position is shown instead of the player's time, so
    // the bar does not jump back to 0.
    setCurrentTime(m_restartPosition.value_or(m_playerTime));
    const std::shared_ptr<VLCMedia> media = player->media();
    // libvlc's length is in milliseconds. With no media the length is 0.
    setDuration(media ? media->length() / 1000.0 : 0);
    const VLCPlayerState state = player->state();

    // A change of state runs the steps meant for entering that state. Ended, error and the
    // stopped-near-end check run only on that change.
    if (!m_lastKnownState || *m_lastKnownState != state) {
        m_lastKnownState = state;
        switch (state) {
        case VLCPlayerState::stopped:
            // A stop after more than 95% was played counts as the end. Example: 3500 s of 3600 s
            // gives 0.97.
            if (m_hasStartedPlaying && m_duration > 0 && m_playerTime > 0
                && m_playerTime / m_duration > 0.95) {
                markEnded();
                m_atEnd = true;
            }
            resetPlayingState();
            break;
        case VLCPlayerState::opening:
        case VLCPlayerState::buffering:
            openingOrBufferingSteps(state, player);
            break;
        case VLCPlayerState::ended:
            // The larger of the last published time and the player's time is used, so an ended
            // item whose time drops does not look cut.
            endedSteps(std::max(before, m_playerTime));
            break;
        case VLCPlayerState::error:
            m_streamFailed = true;
            setIsPlaying(false);
            setIsBuffering(false);
            resetPlayingState();
            break;
        case VLCPlayerState::playing:
            playingSteps(player);
            break;
        case VLCPlayerState::paused:
            pausedSteps(player);
            break;
        case VLCPlayerState::esAdded:
            break;
        }
    } else {
        // A repeated state runs only the steps that must continue each tick. A lasting ended or
        // error state is not flagged again.
        switch (state) {
        case VLCPlayerState::stopped:
        case VLCPlayerState::error:
            resetPlayingState();
            break;
        case VLCPlayerState::opening:
        case VLCPlayerState::buffering:
            openingOrBufferingSteps(state, player);
            break;
        case VLCPlayerState::ended:
        case VLCPlayerState::esAdded:
            break;
        case VLCPlayerState::playing:
            playingSteps(player);
            break;
        case VLCPlayerState::paused:
            pausedSteps(player);
            break;
        }
    }
    // These run after the state steps: restoreAfterRestart() needs m_hasStartedPlaying to be set,
    // and releaseRestartPosition() must see a seek that holdSeekPosition() has just sent again.
    holdSeekPosition(player, state);
    restoreAfterRestart();
    releaseRestartPosition(state);
}

void VLCPlaybackService::releaseRestartPosition(VLCPlayerState state)
{
    if (!m_restartPosition)
        return;
    // Still on its way, to be paused there, or paused: the place stands.
    if (m_pendingSeekPosition || m_startHold.target() || m_pauseWhenStarted || m_pauseRequested)
        return;
    // The player's real time replaces the restart position only once libvlc is playing with a
    // positive time.
    if (state != VLCPlayerState::playing || m_playerTime <= 0)
        return;
    m_restartPosition.reset();
    setCurrentTime(m_playerTime);
}

void VLCPlaybackService::endedSteps(double reached)
{
    // libvlc ends an item whose server closes the connection early as if it
    // had played to its end: that is a failed stream, not the end.
    const bool cut = !m_hasStartedPlaying
        || (m_duration > 0 && reached / m_duration < cutShare && m_duration - reached > cutMargin);
    if (cut) {
        m_streamFailed = true;
    } else {
        // The item is over: nothing plays, and play() starts it again.
        markEnded();
        m_atEnd = true;
    }
    resetPlayingState();
}

void VLCPlaybackService::applyPendingSeek(VLCMediaPlayer *player)
{
    // Cleared before sending, so the tick does not send it again. StartPositionHold decides on any
    // resend.
    const double target = *m_pendingSeekPosition;
    m_pendingSeekPosition.reset();
    // With a known length the seek is sent as a fraction (1800 s of 3600 s gives 0.5); otherwise
    // it is sent in milliseconds.
    if (m_duration > 0)
        player->setPosition(float(target / m_duration));
    else
        player->setTime(toMilliseconds(target));
    // The hold records the target and when it was sent, so update() can resend it or declare it
    // unreachable.
    m_startHold.sent(target, m_clock.now());
}

void VLCPlaybackService::holdSeekPosition(VLCMediaPlayer *player, VLCPlayerState state)
{
    // The hold counts the player as running only while it is playing or paused on a seekable
    // stream.
    const bool running = (state == VLCPlayerState::playing || state == VLCPlayerState::paused) && player->isSeekable();
    switch (m_startHold.update(m_playerTime, running, m_clock.now())) {
    case StartPositionHold::Step::sendAgain:
        // The hold's target becomes the pending seek again and is sent at once.
        m_pendingSeekPosition = m_startHold.target();
        applyPendingSeek(player);
        break;
    case StartPositionHold::Step::unreachable:
        // The server does not give the place (it fails past a point) and
        // libvlc plays on from the start: a failed stream, which is opened
        // again at its place, not a film that quietly starts over.
        m_streamFailed = true;
        break;
    case StartPositionHold::Step::wait:
        break;
    }
}

void VLCPlaybackService::openingOrBufferingSteps(VLCPlayerState state, VLCMediaPlayer *player)
{
    if (state == VLCPlayerState::opening) {
        // An opening after the start (a reconnect) changes nothing that is published.
        if (m_hasStartedPlaying)
            return;
        setIsBuffering(true);
        setIsPlaying(false);
        return;
    }
    // A start position above 0 is sent while buffering only when the length is known and the
    // stream is seekable.
    if (m_pendingSeekPosition && *m_pendingSeekPosition > 0 && m_duration > 0 && player->isSeekable())
        applyPendingSeek(player);
    // More than 0.5 s played while still buffering counts as started. A film that is to be paused
    // after a restart shows paused.
    if (m_playerTime > 0.5) {
        m_hasStartedPlaying = true;
        setIsPlaying(!m_pauseWhenStarted);
        setIsBuffering(false);
        return;
    }
    m_consecutivePlayingCount = 0;
    if (m_hasStartedPlaying) {
        // One check a buffering spell, 1 s after it began: a check moved on
        // by every 0.25 s tick would never come while the player buffers.
        if (m_bufferingStabilizationTimer.isPending())
            return;
        QPointer<VLCPlaybackService> self(this);
        m_bufferingStabilizationTimer = m_clock.schedule(bufferingStabilizationDelay, [self] {
            if (!self || !self->m_mediaPlayer)
                return;
            // Shown only if the player is still buffering when the check runs 1 s later; a return
            // to playing cancels the check first.
            if (self->m_mediaPlayer->state() == VLCPlayerState::buffering) {
                self->setIsBuffering(true);
                self->setIsPlaying(false);
            }
        });
    } else {
        // Before the first start, every buffering tick shows buffering at once.
        setIsBuffering(true);
        setIsPlaying(false);
    }
}

void VLCPlaybackService::playingSteps(VLCMediaPlayer *player)
{
    // Playing ends a buffering spell, so the delayed check never fires.
    m_bufferingStabilizationTimer.cancel();
    ++m_consecutivePlayingCount;
    // A pending start position is sent on the second playing tick in a row at the earliest,
    // whether or not the length is known.
    if (m_pendingSeekPosition && *m_pendingSeekPosition > 0 && m_consecutivePlayingCount > 1
        && player->isSeekable())
        applyPendingSeek(player);
    // Started only after requiredConsecutivePlayingCount playing ticks in a row. Opening,
    // buffering or pause reset the count.
    if (m_consecutivePlayingCount >= requiredConsecutivePlayingCount) {
        m_hasStartedPlaying = true;
        // A film paused before a restart shows paused all through it.
        setIsPlaying(!m_pauseWhenStarted);
        setIsBuffering(false);
        nearEndCheck(player, 2.0);
    }
}

void VLCPlaybackService::pausedSteps(VLCMediaPlayer *player)
{
    m_consecutivePlayingCount = 0;
    setIsPlaying(false);
    setIsBuffering(false);
    // The near-end margin while paused is 3 s, against 2 s while playing, and it applies only
    // after a start.
    if (m_hasStartedPlaying)
        nearEndCheck(player, 3.0);
}

// ---- settings and rebuilds ----

void VLCPlaybackService::reloadSettings()
{
    readSettings();
    // The instance's style is the one it was built with (a stream started
    // since may have read a newer one into its media options).
    if (m_currentSubtitleSettings == m_librarySubtitleSettings)
        return;
    rebuildKeepingStream();
}

void VLCPlaybackService::restartWithCurrentSettings()
{
    readSettings();
    // Nothing to do while the library and the media match the settings just read.
    if (instanceFollowsSettings())
        return;
    rebuildKeepingStream();
}

bool VLCPlaybackService::instanceFollowsSettings() const
{
    // A library that should exist but failed to be made counts as out of date, so the rebuild
    // tries again.
    if (!m_vlcLibrary && m_backend.makeLibrary)
        return false;
    if (m_librarySubtitleSettings != m_currentSubtitleSettings)
        return false;
    // Without media, only the library's style matters.
    if (!m_media)
        return true;
    return m_mediaBufferLevel == m_currentBufferLevel && m_mediaSubtitleSettings == m_currentSubtitleSettings;
}

void VLCPlaybackService::rebuildKeepingStream()
{
    // What goes on after the rebuild: the loaded stream (not one that has
    // ended), its position when it has a length (a live stream reconnects),
    // or the start position not yet applied; its pause; its subtitle files.
    const bool resume = m_media && m_currentStreamURL && !m_playbackEnded;
    const std::optional<QString> url = m_currentStreamURL;
    std::optional<double> position;
    // Order: a restart still under way, then a start position still held, then the current time
    // when there is a length, then a seek not yet sent. A live stream with no pending seek gets no
    // position.
    if (m_restartPosition)
        position = m_restartPosition;
    else if (m_startHold.target())
        position = m_startHold.target();
    else if (m_duration > 0 && m_currentTime > 0)
        position = m_currentTime;
    else if (m_pendingSeekPosition)
        position = m_pendingSeekPosition;
    // libvlc takes a pause in its own time: a pause asked for just before
    // the rebuild may not show in the player's state yet.
    const bool paused = m_pauseWhenStarted || m_pauseRequested
        || (m_mediaPlayer && m_mediaPlayer->state() == VLCPlayerState::paused);
    // Files added to this stream, plus the files an earlier restart has not yet added back.
    QList<AddedSubtitle> subtitles = m_addedSubtitles + m_subtitlesToRestore;
    // The chosen subtitle comes back too: a file by being added selected
    // again, an embedded track (or none) by being selected once listed.
    std::optional<int> subtitleTrack = m_subtitleTrackToRestore;
    if (m_mediaPlayer && m_media) {
        // The player's selected track is compared with the indexes recorded for the added files.
        const int selected = m_mediaPlayer->currentVideoSubTitleIndex();
        const bool isFile = std::any_of(subtitles.begin(), subtitles.end(),
            [selected](const AddedSubtitle &subtitle) { return subtitle.index == selected; });
        // Only the selected file is added back enforced, and no embedded track is selected
        // afterwards.
        if (isFile) {
            for (AddedSubtitle &subtitle : subtitles) {
                if (subtitle.index)
                    subtitle.enforce = *subtitle.index == selected;
            }
            subtitleTrack.reset();
        } else if (selected >= 0 || subtitles.isEmpty()) {
            for (AddedSubtitle &subtitle : subtitles)
                subtitle.enforce = false;
            subtitleTrack = selected;
        }
    }
    // The new player numbers its tracks anew. nameAddedSubtitle() records each index again.
    for (AddedSubtitle &subtitle : subtitles)
        subtitle.index.reset();
    // Taken before the player is replaced, so the new player can draw into the same view.
    const QPointer<VLCActualDrawableView> drawable = m_mediaPlayer ? m_mediaPlayer->drawable() : nullptr;

    // An item that has ended (or is marked ended in its last seconds, and
    // is not resumed) stays ended, where it ended; play() opens it again
    // from its beginning.
    if (m_playbackEnded && m_currentStreamURL)
        m_atEnd = true;
    // stopPlayback() does not clear the restore lists; they are cleared next so that only the
    // captured copies carry on.
    stopPlayback(KeepEnd::yes);
    m_subtitlesToRestore.clear();
    m_subtitleTrackToRestore.reset();
    m_pauseWhenStarted = false;

    m_vlcLibrary.reset();
    if (m_backend.makeLibrary)
        m_vlcLibrary = m_backend.makeLibrary(libraryOptions());
    m_librarySubtitleSettings = m_currentSubtitleSettings;
    makeMediaPlayer();
    if (m_mediaPlayer) {
        if (drawable)
            m_mediaPlayer->setDrawable(drawable);
        // Carried over only when they differ from 1.
        if (m_volume != 1.0f)
            m_mediaPlayer->setAudioVolume(int(m_volume * 100));
        if (m_playbackRate != 1.0f)
            m_mediaPlayer->setRate(m_playbackRate);
    }

    if (resume) {
        startStream(*url, position);
        // Set after startStream(), because its stopPlayback() clears the restart position. The
        // shown time stays at the old place until the player plays there.
        if (m_media && position && *position > 0) {
            m_restartPosition = position;
            setCurrentTime(*position);
        }
        m_subtitlesToRestore = subtitles;
        m_subtitleTrackToRestore = subtitleTrack;
        m_restartingItself = true;
        // A stream paused before the rebuild is paused by restoreAfterRestart() once it stands at
        // its place.
        m_pauseWhenStarted = paused;
        if (paused)
            setIsPlaying(false);
    }
}

void VLCPlaybackService::restoreAfterRestart()
{
    // Runs on every tick but acts only after the restarted stream has started.
    if (!m_hasStartedPlaying || !m_media || !m_mediaPlayer)
        return;
    m_restartingItself = false;
    if (!m_subtitlesToRestore.isEmpty()) {
        // Taken out of the list before being added again, because addExternalSubtitle() appends
        // each file to m_addedSubtitles anew.
        const QList<AddedSubtitle> subtitles = std::exchange(m_subtitlesToRestore, {});
        for (const AddedSubtitle &subtitle : subtitles)
            addExternalSubtitle(subtitle.url, subtitle.enforce, subtitle.name);
    }
    if (m_subtitleTrackToRestore) {
        const int track = *m_subtitleTrackToRestore;
        const QList<int> listed = m_mediaPlayer->videoSubTitlesIndexes().value_or(QList<int>());
        // Index -1 (none) is applied at once. An embedded track waits on later ticks until the
        // player lists it.
        if (track < 0 || listed.contains(track)) {
            m_subtitleTrackToRestore.reset();
            selectSubtitleTrack(track);
        }
    }
    // Paused once it stands where it was: a pause before the seek has
    // taken would leave it at the start.
    if (m_pauseWhenStarted && !m_pendingSeekPosition && !m_startHold.target()
        && m_mediaPlayer->state() == VLCPlayerState::playing) {
        m_pauseWhenStarted = false;
        m_mediaPlayer->pause();
        setIsPlaying(false);
        setIsBuffering(false);
    }
}

// ---- tracks, subtitle files, video information ----

bool VLCPlaybackService::addExternalSubtitleFile(const QUrl &url, bool enforce, const QString &name)
{
    // An empty name means no name, so the track keeps the name libvlc gives it.
    return addExternalSubtitle(url, enforce, name.isEmpty() ? std::nullopt : std::optional(name));
}

bool VLCPlaybackService::addExternalSubtitle(
    const QUrl &url, bool enforce, const std::optional<QString> &name)
{
    // Fails without a loaded media, and for live channels.
    if (!m_mediaPlayer || !m_mediaPlayer->media())
        return false;
    if (m_contentKind == ContentKind::liveChannel)
        return false;
    // Indexes known before the file is added, so its new track can be told apart.
    const QList<int> before = m_mediaPlayer->videoSubTitlesIndexes().value_or(QList<int>());
    const QSet<int> known(before.begin(), before.end());
    if (!m_mediaPlayer->addPlaybackSlave(url, VLCMediaPlayer::SlaveType::subtitle, enforce))
        return false;
    // The index stays unset until nameAddedSubtitle() finds the track.
    m_addedSubtitles.append(AddedSubtitle { url, enforce, name, std::nullopt });

    // Passes the position of this file's entry in m_addedSubtitles.
    nameAddedSubtitle(m_streamGeneration, known, name, m_addedSubtitles.size() - 1, subtitleNamingLooks);
    return true;
}

void VLCPlaybackService::nameAddedSubtitle(quint64 generation, const QSet<int> &known,
    const std::optional<QString> &name, qsizetype added, int looksLeft)
{
    QPointer<VLCPlaybackService> self(this);
    // Each look takes the first listed index that was not known before as the file's track. It
    // stops after the stream changes, once the track is found, or when the looks run out.
    m_clock.schedule(subtitleNamingDelay, [self, generation, known, name, added, looksLeft] {
        if (!self || !self->m_mediaPlayer || self->m_streamGeneration != generation)
            return;
        const QList<int> indexes = self->m_mediaPlayer->videoSubTitlesIndexes().value_or(QList<int>());
        bool found = false;
        for (int index : indexes) {
            if (!known.contains(index)) {
                if (name)
                    self->m_externalSubtitleNames.insert(index, *name);
                // Guards the recorded position in case the list has become shorter.
                if (added < self->m_addedSubtitles.size())
                    self->m_addedSubtitles[added].index = index;
                found = true;
                break;
            }
        }
        // Tracks are refreshed on every look, so a name given to the new track shows at once.
        self->refreshTracks();
        if (!found && looksLeft > 1)
            self->nameAddedSubtitle(generation, known, name, added, looksLeft - 1);
    });
}

void VLCPlaybackService::selectAudioTrack(int index)
{
    if (!m_mediaPlayer)
        return;
    // The published index changes without waiting for refreshTracks() on the next look.
    m_mediaPlayer->setCurrentAudioTrackIndex(index);
    if (m_currentAudioTrackIndex != index) {
        m_currentAudioTrackIndex = index;
        emit currentAudioTrackIndexChanged();
    }
}

void VLCPlaybackService::selectSubtitleTrack(int index)
{
    if (!m_mediaPlayer)
        return;
    m_mediaPlayer->setCurrentVideoSubTitleIndex(index);
    if (m_currentSubtitleTrackIndex != index) {
        m_currentSubtitleTrackIndex = index;
        emit currentSubtitleTrackIndexChanged();
    }
}

void VLCPlaybackService::refreshTracks()
{
    if (!m_mediaPlayer)
        return;
    VLCMediaPlayer &player = *m_mediaPlayer;

    QList<TrackInfo> audio;
    const std::optional<QStringList> audioNames = player.audioTrackNames();
    const std::optional<QList<int>> audioIndexes = player.audioTrackIndexes();
    if (audioNames && audioIndexes) {
        // Names and indexes are paired by position, up to the shorter list.
        const qsizetype count = std::min(audioNames->size(), audioIndexes->size());
        for (qsizetype i = 0; i < count; ++i) {
            const int index = audioIndexes->at(i);
            const QString &name = audioNames->at(i);
            audio.append(TrackInfo { index, index, cleanTrackName(name), detectLanguage(name) });
        }
    }
    if (m_audioTracks != audio) {
        m_audioTracks = audio;
        emit audioTracksChanged();
    }
    const int audioIndex = player.currentAudioTrackIndex();
    if (m_currentAudioTrackIndex != audioIndex) {
        m_currentAudioTrackIndex = audioIndex;
        emit currentAudioTrackIndexChanged();
    }

    // The off entry, with index -1, always comes first.
    QList<TrackInfo> subtitles { TrackInfo { -1, -1, kSubtitleOffName, std::nullopt } };
    const std::optional<QStringList> subtitleNames = player.videoSubTitlesNames();
    const std::optional<QList<int>> subtitleIndexes = player.videoSubTitlesIndexes();
    if (subtitleNames && subtitleIndexes) {
        const qsizetype count = std::min(subtitleNames->size(), subtitleIndexes->size());
        for (qsizetype i = 0; i < count; ++i) {
            const int index = subtitleIndexes->at(i);
            // Negative indexes from libvlc are skipped, since the first entry already stands for
            // off.
            if (index < 0)
                continue;
            const QString &name = subtitleNames->at(i);
            // A name given when a file was added is shown instead of libvlc's name; the language
            // is still detected from libvlc's name.
            const QString shown = m_externalSubtitleNames.contains(index)
                ? m_externalSubtitleNames.value(index)
                : cleanTrackName(name);
            subtitles.append(TrackInfo { index, index, shown, detectLanguage(name) });
        }
    }
    if (m_subtitleTracks != subtitles) {
        m_subtitleTracks = subtitles;
        emit subtitleTracksChanged();
    }
    const int subtitleIndex = player.currentVideoSubTitleIndex();
    if (m_currentSubtitleTrackIndex != subtitleIndex) {
        m_currentSubtitleTrackIndex = subtitleIndex;
        emit currentSubtitleTrackIndexChanged();
    }
}

namespace {

// The path extension of an address ("mkv" for ".../film.mkv?x=1"); empty
// when the last path component has none.
QString pathExtension(const QString &address)
{
    // Trailing slashes are removed first, so ".../film.mkv/" still gives "mkv".
    QString path = QUrl(address).path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString last = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    // No dot, a leading dot (".srt") or a trailing dot gives no extension.
    if (dot <= 0 || dot == last.size() - 1)
        return QString();
    return last.mid(dot + 1);
}

} // namespace

VLCPlaybackService::VideoInfo VLCPlaybackService::refreshVideoInfo() const
{
    VideoInfo info;
    if (!m_mediaPlayer)
        return info;
    // The player's size comes first; a video track with a size overrides it below.
    const QSizeF size = m_mediaPlayer->videoSize();
    info.width = int(size.width());
    info.height = int(size.height());
    info.bufferLevel = displayName(m_currentBufferLevel);
    info.bufferMs = bufferMilliseconds(m_currentBufferLevel);
    const QString extension = m_currentStreamURL ? pathExtension(*m_currentStreamURL) : QString();
    info.containerFormat = extension.isEmpty() ? QStringLiteral("-") : extension.toUpper();
    info.url = m_currentStreamURL.value_or(QStringLiteral("-"));
    info.fileSize = QStringLiteral("-");

    if (!m_media) {
        info.bitrate = 0;
        return info;
    }
    const VLCMedia::Statistics stats = m_media->statistics();
    // The demux rate is preferred over the input rate. Each is scaled by 1,000,000 × 8, so 0.25
    // gives 2,000,000.
    if (stats.demuxBitrate > 0)
        info.bitrate = qint64(double(stats.demuxBitrate) * 1000000.0 * 8.0);
    else if (stats.inputBitrate > 0)
        info.bitrate = qint64(double(stats.inputBitrate) * 1000000.0 * 8.0);
    else
        info.bitrate = 0;

    for (const VLCMedia::TrackInformation &track : m_media->tracksInformation()) {
        switch (track.type) {
        case VLCMedia::TrackInformation::Type::video:
            if (track.codec)
                info.codec = codecName(*track.codec);
            if (track.width && *track.width >= 1)
                info.width = int(*track.width);
            if (track.height && *track.height >= 1)
                info.height = int(*track.height);
            if (track.frameRate)
                info.fps = float(*track.frameRate > 1000 ? *track.frameRate / 1000.0 : *track.frameRate);
            if (track.bitrate && *track.bitrate > 0)
                info.bitrate = *track.bitrate <= 1000 ? *track.bitrate * 1000 : *track.bitrate;
            break;
        case VLCMedia::TrackInformation::Type::audio:
            if (track.codec)
                info.audioCodec = codecName(*track.codec);
            if (track.sampleRate)
                info.sampleRate = int(*track.sampleRate);
            if (track.channels)
                info.audioChannels = int(*track.channels);
            break;
        case VLCMedia::TrackInformation::Type::other:
            break;
        }
    }
    return info;
}

QVariantList VLCPlaybackService::audioTrackList() const
{
    QVariantList list;
    for (const TrackInfo &track : m_audioTracks)
        list.append(track.toVariantMap());
    return list;
}

QVariantList VLCPlaybackService::subtitleTrackList() const
{
    QVariantList list;
    for (const TrackInfo &track : m_subtitleTracks)
        list.append(track.toVariantMap());
    return list;
}

// ---- published values ----

void VLCPlaybackService::setIsPlaying(bool value)
{
    // This and the setters below emit only when the value changes, so ticks that repeat a value
    // stay silent.
    if (m_isPlaying == value)
        return;
    m_isPlaying = value;
    emit isPlayingChanged();
}

void VLCPlaybackService::setIsBuffering(bool value)
{
    if (m_isBuffering == value)
        return;
    m_isBuffering = value;
    emit isBufferingChanged();
}

void VLCPlaybackService::setCurrentTime(double value)
{
    if (m_currentTime == value)
        return;
    m_currentTime = value;
    emit currentTimeChanged();
}

void VLCPlaybackService::setDuration(double value)
{
    if (m_duration == value)
        return;
    m_duration = value;
    emit durationChanged();
}

void VLCPlaybackService::setPlaybackEnded(bool value)
{
    if (m_playbackEnded == value)
        return;
    m_playbackEnded = value;
    emit playbackEndedChanged();
}
