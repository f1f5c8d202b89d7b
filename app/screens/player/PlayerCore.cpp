/*
 * Holds the player screen's state between the active playback engine and the view. Readings come
 * from ActiveEngineReadings over the coordinator, commands go to whichever engine is active at
 * that moment, and view flags change through changeViewState, which signals viewStateChanged only
 * on a real change. Timers come from the services' clock: one hides the controls after a spell of
 * playing, another delays the online subtitle sheet, and the seek accumulator batches arrow
 * presses into one seek. Entering and leaving full screen arrive as notifications and move the
 * sidebar and panel flags.
 */
#include "PlayerCore.h"

#include "PlayerFormat.h"
#include "PlayerSteps.h"
#include "app/playback/PlaybackCoordinator.h"
#include "shared/platform/NotificationCenter.h"
#include "shared/platform/NotificationNames.h"

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// The online subtitle sheet opens once the track sheet has gone.
constexpr auto kSubtitleSheetDelay = 300ms;

} // namespace

// The coordinator and the clock are dereferenced here, so both must be set. m_volume gets a
// function rather than an engine, so it reaches whichever engine is active when it is called.
PlayerCore::PlayerCore(Services services, QObject *parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_readings(*m_services.coordinator)
    , m_volume([this] { return activeEngine(); })
    , m_seek(*m_services.clock)
    , m_tracks(m_services.vlc, m_services.loadSettings, m_services.saveSettings)
{
    connect(m_services.coordinator, &PlaybackCoordinator::activeKindChanged, this, [this] {
        // Volume and mute belong to the screen: a newly active engine (a
        // fallback, a reconnection) hears them too.
        m_volume.apply();
    });
    connect(&m_readings, &ActiveEngineReadings::changed, this, &PlayerCore::readingsChanged);
    // An item that ends or fails while its controls are hidden brings them
    // back: a still picture always has its back button and time line.
    connect(&m_readings, &ActiveEngineReadings::changed, this, &PlayerCore::showControlsOnceStopped);
    connect(&m_seek, &SeekAccumulator::ready, this, &PlayerCore::applyAccumulatedSeek);
    m_services.notifications->observe(
        NotificationNames::windowDidEnterFullScreen, this, [this](const QVariant &) { fullScreenEntered(); });
    m_services.notifications->observe(
        NotificationNames::windowDidExitFullScreen, this, [this](const QVariant &) { fullScreenExited(); });
}

PlayerCore::~PlayerCore()
{
    // Pending timers are cancelled so that their callbacks, which use this, cannot run after
    // destruction.
    m_hideControls.cancel();
    m_openSubtitleSheet.cancel();
}

void PlayerCore::leave()
{
    // Leaving the screen drops a batched seek as well as the pending timers, without destroying
    // the core.
    m_seek.cancel();
    m_hideControls.cancel();
    m_openSubtitleSheet.cancel();
}

// ---- readings --------------------------------------------------------------

PlaybackEngine *PlayerCore::activeEngine() const
{
    return m_readings.activeEngine();
}

std::optional<PlayerKind> PlayerCore::activeKind() const
{
    return m_readings.activeKind();
}

QString PlayerCore::activeKindRaw() const
{
    const auto kind = activeKind();
    return kind ? toRaw(*kind) : QString();
}

double PlayerCore::position() const
{
    // While the bar is being dragged, the dragged time stands in for the engine's.
    return m_isSeeking ? m_seekTime : m_readings.currentTime();
}

double PlayerCore::duration() const
{
    return m_readings.duration();
}

bool PlayerCore::isPlaying() const
{
    return m_readings.isPlaying();
}

bool PlayerCore::isBuffering() const
{
    return m_readings.isBuffering();
}

double PlayerCore::bufferedTime() const
{
    return m_readings.bufferedTime();
}

QString PlayerCore::elapsedText() const
{
    return PlayerFormat::formatTime(position());
}

QString PlayerCore::durationText() const
{
    return PlayerFormat::formatTime(duration());
}

double PlayerCore::progressFraction() const
{
    const double total = duration();
    if (!PlayerSteps::isKnownDuration(total))
        return 0;
    // Clamped: a position of 90 s in a 60 s item reads 1.0, and an unknown length reads 0.
    return std::clamp(position() / total, 0.0, 1.0);
}

double PlayerCore::bufferedFraction() const
{
    const double total = duration();
    if (!PlayerSteps::isKnownDuration(total))
        return 0;
    return std::clamp(bufferedTime() / total, 0.0, 1.0);
}

bool PlayerCore::isStarting() const
{
    return m_services.coordinator->isStarting();
}

bool PlayerCore::offersTracks() const
{
    const auto kind = activeKind();
    // With no active engine the track controls are offered, matching the "vlc" surface that
    // surfaceKind falls back to.
    return !kind || *kind == PlayerKind::vlc;
}

QString PlayerCore::surfaceKind() const
{
    const auto kind = activeKind();
    return kind ? toRaw(*kind) : QStringLiteral("vlc");
}

QString PlayerCore::surfaceSuffix() const
{
    const QString kind = surfaceKind();
    // Only "avplayer" is shortened, to "av"; other kinds stand as they are.
    return kind == QLatin1String("avplayer") ? QStringLiteral("av") : kind;
}

// ---- view state ------------------------------------------------------------

void PlayerCore::changeViewState(bool &field, bool value)
{
    if (field == value)
        return;
    field = value;
    emit viewStateChanged();
}

void PlayerCore::setShowControls(bool show)
{
    changeViewState(m_showControls, show);
}

bool PlayerCore::standsStopped() const
{
    // A failed coordinator always counts as stopped. Otherwise the item must be idle, with a known
    // length and a position within endMargin of the end.
    if (m_services.coordinator->state().kind() == PlaybackCoordinator::CoordinatorState::Kind::failed)
        return true;
    const double total = duration();
    return !isPlaying() && !isBuffering() && !isStarting() && PlayerSteps::isKnownDuration(total)
        && position() >= total - PlayerSteps::endMargin;
}

void PlayerCore::showControlsOnceStopped()
{
    const bool stopped = standsStopped();
    // Shown only on the step into stopped, so controls the user hides while stopped stay hidden on
    // later readings.
    if (stopped && !m_shownForStop)
        setShowControls(true);
    m_shownForStop = stopped;
}

void PlayerCore::setPiPPresented(bool presented)
{
    if (m_isPiPPresented == presented)
        return;
    m_isPiPPresented = presented;
    emit viewStateChanged();
    // Both signals fire, so bindings on the view state and on the readings both read again.
    emit readingsChanged();
}

void PlayerCore::setShowTrackSelector(bool show)
{
    changeViewState(m_showTrackSelector, show);
}

void PlayerCore::setShowVideoInfo(bool show)
{
    changeViewState(m_showVideoInfo, show);
}

void PlayerCore::setShowOnlineSubtitleSheet(bool show)
{
    changeViewState(m_showOnlineSubtitleSheet, show);
}

void PlayerCore::fullScreenEntered()
{
    // The sidebar state is remembered so that leaving full screen can bring it back.
    m_sidebarWasVisibleBeforeFullscreen = m_showSidebar;
    m_isFullscreen = true;
    m_showFullscreenPanel = false;
    m_showSidebar = false;
    emit viewStateChanged();
}

void PlayerCore::fullScreenExited()
{
    m_isFullscreen = false;
    m_showFullscreenPanel = false;
    // Restored only when it was visible before; a sidebar hidden before full screen stays hidden.
    if (m_sidebarWasVisibleBeforeFullscreen)
        m_showSidebar = true;
    emit viewStateChanged();
}

// ---- keys ------------------------------------------------------------------

bool PlayerCore::handleKey(int key, const QString &text)
{
    switch (key) {
    case Qt::Key_Space:
        togglePlayPause();
        return true;
    case Qt::Key_Left:
        // Arrow presses are batched by the accumulator, and the seek happens once it reports
        // ready.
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
    default:
        break;
    }
    // Letters are compared as typed, so only lower-case letters act. Returning false leaves the
    // key to the caller.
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

bool PlayerCore::leaveFullScreenOnEscape()
{
    if (!m_isFullscreen)
        return false;
    // Escape goes through the window toggle; the exit notification then updates the flags.
    toggleWindowFullScreen();
    return true;
}

// ---- commands --------------------------------------------------------------

void PlayerCore::togglePlayPause()
{
    if (PlaybackEngine *engine = activeEngine()) {
        if (isPlaying())
            engine->pause();
        else
            engine->play();
    }
    // The auto-hide timer restarts even when no engine is active.
    scheduleAutoHide();
}

void PlayerCore::playPauseIfReady()
{
    if (!isBusy())
        togglePlayPause();
}

void PlayerCore::miniPlayerPlayPause()
{
    if (!isMiniBusy())
        togglePlayPause();
}

void PlayerCore::accumulateSeek(int direction)
{
    m_seek.accumulate(direction);
}

void PlayerCore::applyAccumulatedSeek(double seconds)
{
    // A batch that sums to zero seeks nothing.
    if (seconds != 0)
        seekBy(seconds);
}

void PlayerCore::skipBackward()
{
    seekBy(-PlayerSteps::seekStep);
}

void PlayerCore::skipForward()
{
    seekBy(PlayerSteps::seekStep);
}

void PlayerCore::seekBy(double seconds)
{
    // seekTarget gets the shown position, which during a drag is the dragged time, together with
    // the length.
    seekActive(PlayerSteps::seekTarget(position(), seconds, duration()));
    scheduleAutoHide();
}

void PlayerCore::seekActive(double target)
{
    if (PlaybackEngine *engine = activeEngine())
        engine->seek(target);
}

void PlayerCore::stepVolume(double step)
{
    m_volume.stepVolume(step);
}

void PlayerCore::toggleMute()
{
    m_volume.toggleMute();
}

void PlayerCore::toggleWindowFullScreen()
{
    // When no toggle is set, this does nothing.
    if (m_services.toggleWindowFullScreen)
        m_services.toggleWindowFullScreen();
}

void PlayerCore::showInformation()
{
    // In full screen the information key shows the controls and toggles the panel; otherwise it
    // opens the video info.
    if (m_isFullscreen) {
        setShowControls(true);
        changeViewState(m_showFullscreenPanel, !m_showFullscreenPanel);
    } else {
        setShowVideoInfo(true);
    }
    scheduleAutoHide();
}

void PlayerCore::closeFullscreenPanel()
{
    changeViewState(m_showFullscreenPanel, false);
}

void PlayerCore::handleSidebarKey()
{
    // The sidebar key does nothing in full screen, where the sidebar is hidden.
    if (!m_isFullscreen)
        toggleSidebar();
}

void PlayerCore::toggleSidebar()
{
    changeViewState(m_showSidebar, !m_showSidebar);
}

void PlayerCore::handleTrackKey()
{
    if (offersTracks())
        openTrackSelector();
}

void PlayerCore::openTrackSelector()
{
    // The track lists are refreshed before the sheet shows.
    m_tracks.refresh();
    setShowTrackSelector(true);
}

void PlayerCore::cycleVideoDim()
{
    // Cycles 0 → 0.18 → 0.34 → 0: 0 is under 0.1, 0.18 is under 0.25, and 0.34 is under neither.
    m_videoDimLevel = m_videoDimLevel < 0.1 ? 0.18 : m_videoDimLevel < 0.25 ? 0.34 : 0;
    emit viewStateChanged();
    scheduleAutoHide();
}

// ---- pointer ---------------------------------------------------------------

void PlayerCore::handleHover(bool inside)
{
    // Leaving the area hides nothing; only the timer hides the controls.
    if (!inside)
        return;
    setShowControls(true);
    scheduleAutoHide();
}

void PlayerCore::toggleControls()
{
    setShowControls(!m_showControls);
    // Only showing the controls restarts the timer.
    if (m_showControls)
        scheduleAutoHide();
}

void PlayerCore::scheduleAutoHide()
{
    // Cancelling first leaves one pending hide, due autoHideDelay after the latest activity.
    m_hideControls.cancel();
    m_hideControls = m_services.clock->schedule(PlayerSteps::autoHideDelay, [this] {
        // A paused or buffering item keeps its controls, and so does the
        // window while the picture is in the mini player: it shows no
        // picture to uncover, and its back and mini-player buttons are the
        // only way back.
        if (m_autoHideEnabled && isPlaying() && !m_isPiPPresented)
            setShowControls(false);
    });
}

void PlayerCore::setAutoHideEnabled(bool enabled)
{
    m_autoHideEnabled = enabled;
    // Turning it back on schedules nothing; the next activity does.
    if (!enabled)
        m_hideControls.cancel();
}

void PlayerCore::togglePictureInPicture()
{
    setPiPPresented(!m_isPiPPresented);
    // The controls show after either switch; the timer's own check keeps them while the mini
    // player is up.
    setShowControls(true);
    scheduleAutoHide();
}

void PlayerCore::closeMiniPlayer()
{
    setPiPPresented(false);
    // No new hide is scheduled here.
    setShowControls(true);
}

void PlayerCore::scrubTo(double fraction)
{
    const double target = PlayerSteps::scrubTarget(fraction, duration());
    // While the length is unknown the bar stands for no time at all.
    if (target < 0)
        return;
    // Only the shown position moves while dragging; the engine seeks on endScrub.
    m_isSeeking = true;
    m_seekTime = target;
    emit readingsChanged();
}

void PlayerCore::endScrub(double fraction)
{
    const double target = PlayerSteps::scrubTarget(fraction, duration());
    if (target >= 0)
        seekActive(target);
    // The drag ends even when the length is unknown and nothing was sought.
    m_isSeeking = false;
    emit readingsChanged();
}

// ---- sheets ----------------------------------------------------------------

void PlayerCore::openOnlineSubtitleSearch()
{
    // The track sheet closes first. An earlier pending opening is replaced, so repeated calls open
    // the sheet once, kSubtitleSheetDelay after the last call.
    setShowTrackSelector(false);
    m_openSubtitleSheet.cancel();
    m_openSubtitleSheet
        = m_services.clock->schedule(kSubtitleSheetDelay, [this] { setShowOnlineSubtitleSheet(true); });
}
