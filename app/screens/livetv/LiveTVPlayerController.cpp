/*
 * Starts the selected channel through the playback coordinator and keeps the live TV player's
 * controls, volume and windows in step with it. Each start bumps a generation counter and
 * schedules the address lookup on the clock, so only the newest start reaches the coordinator.
 * Coordinator signals rewire the watch on the flag engine and re-emit the engine and chrome
 * signals, and every engine flag change goes through notePlayingSurface() before engineChanged.
 * The hide timer and the lookup are ScheduledCalls, cancelled on leaving and on destruction. The
 * controller acts only between appear() and disappear().
 */
#include "LiveTVPlayerController.h"

#include "app/playback/PlaybackCoordinator.h"
#include "shared/providers/XtreamAPIService.h"

#include <QUrl>

#include <algorithm>

namespace {

// An absent stream id is passed as 0; startPlayback() never looks up an address for a channel
// without one.
std::optional<QString> sharedStreamAddress(const Channel &channel)
{
    return XtreamAPIService::shared().streamURL(channel.streamId.value_or(0), channel.streamType,
        channel.directSource, channel.customSid, channel.containerExtension, std::nullopt);
}

} // namespace

LiveTVPlayerController::LiveTVPlayerController(QObject *parent)
    : LiveTVPlayerController(
        PlaybackCoordinator::shared(), sharedStreamAddress, PlaybackClock::system(), parent)
{ }

LiveTVPlayerController::LiveTVPlayerController(
    PlaybackCoordinator &coordinator, StreamAddress address, PlaybackClock &clock, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_address(std::move(address))
    , m_clock(clock)
{
    // Any of these signals may mean a different active engine, so the flag connections are rebuilt
    // before the views are told.
    for (auto signal : { &PlaybackCoordinator::activeKindChanged, &PlaybackCoordinator::currentRequestChanged,
             &PlaybackCoordinator::stateChanged }) {
        connect(&m_coordinator, signal, this, [this] {
            watchEngine();
            notePlayingSurface();
            emit engineChanged();
            emit chromeChanged();
        });
    }
    // Picks up the engine already active when the controller is made.
    watchEngine();
}

LiveTVPlayerController::~LiveTVPlayerController()
{
    // Stops a live channel still playing, as disappear() would.
    if (m_shown)
        disappear();
    // The clock outlives this player; its calls must not reach it.
    m_loadCall.cancel();
    m_chromeCall.cancel();
}

// ---- channel ----

void LiveTVPlayerController::setChannel(const std::optional<Channel> &channel)
{
    // Both empty counts as the same, and the dereference is reached only when both hold a channel.
    // A new Channel value with the same id only republishes its fields; it does not restart
    // playback.
    const bool sameId
        = channel.has_value() == m_channel.has_value() && (!channel || channel->id == m_channel->id);
    m_channel = channel;
    emit channelChanged();
    // While hidden, only the value is stored; appear() starts it later.
    if (sameId || !m_shown)
        return;
    if (!m_channel) {
        // No channel: the player goes.
        disappear();
        return;
    }
    startPlayback();
    revealChrome(true);
}

QVariant LiveTVPlayerController::channelValue() const
{
    return m_channel ? QVariant::fromValue(*m_channel) : QVariant();
}

void LiveTVPlayerController::setChannelValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<Channel>())
        setChannel(value.value<Channel>());
    else
        setChannel(std::nullopt);
}

QVariant LiveTVPlayerController::channelCategoryName() const
{
    if (m_channel && m_channel->categoryName)
        return *m_channel->categoryName;
    return QVariant();
}

QString LiveTVPlayerController::channelLogo() const
{
    // Only an absolute address passes: strict parsing must succeed and a scheme must be present,
    // so "logo.png" gives an empty string.
    if (!m_channel || !m_channel->streamIcon || m_channel->streamIcon->isEmpty())
        return QString();
    const QUrl url(*m_channel->streamIcon, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? *m_channel->streamIcon : QString();
}

// ---- lifecycle ----

void LiveTVPlayerController::appear()
{
    // A second appear() without a disappear() does nothing, so playback is not restarted twice.
    if (m_shown)
        return;
    m_shown = true;
    if (!m_channel)
        return;
    startPlayback();
    revealChrome(true);
}

void LiveTVPlayerController::disappear()
{
    if (!m_shown)
        return;
    m_shown = false;
    setPiPPresented(false);
    setFullscreenPresented(false);
    // Makes a lookup that is already scheduled stale even if it has started running.
    ++m_loadGeneration;
    m_loadCall.cancel();
    m_chromeCall.cancel();
    // A page opened over live TV may have started its own item before the
    // player learns that it went: that one plays on.
    const std::optional<PlaybackRequest> &request = m_coordinator.currentRequest();
    // The coordinator is stopped only when nothing is requested or the request is a live channel.
    if (!request || request->contentKind == ContentKind::liveChannel)
        m_coordinator.stop();
}

void LiveTVPlayerController::startPlayback()
{
    // The counter and the lookup's captured copy must match in lookUpAddress(); any later start or
    // disappear() breaks the match.
    const quint64 generation = ++m_loadGeneration;
    m_loadCall.cancel();
    // The same channel started again (the screen shown again) keeps its
    // address, and so its surface, while the address is looked up anew:
    // making a video surface again costs the main thread about 100 ms.
    if (!m_channel || m_channel->id != m_startedChannelId) {
        m_streamURL.reset();
        m_playedSurface.clear();
    }
    m_startedChannelId = m_channel ? m_channel->id : QString();
    m_isLoading = true;
    // Whatever played before stops at once, even though the new address is not known yet.
    m_coordinator.stop();
    // A channel without a stream id ends loading straight away with no address, so showsSurface()
    // stays false.
    if (!m_channel || !m_channel->streamId) {
        m_isLoading = false;
        emit playbackChanged();
        emit engineChanged();
        return;
    }
    emit playbackChanged();
    emit engineChanged();
    // The lookup runs once control is back in the event loop; a newer start
    // before then makes this one stale.
    m_loadCall
        = m_clock.schedule(PlaybackClock::Duration(0), [this, generation] { lookUpAddress(generation); });
}

void LiveTVPlayerController::lookUpAddress(quint64 generation)
{
    // A stale generation, or a channel cleared since scheduling, drops the lookup.
    if (generation != m_loadGeneration || !m_channel)
        return;
    // The copy keeps the request built from the channel whose address was looked up, even if a
    // handler of the signals below sets another channel.
    const Channel channel = *m_channel;
    m_streamURL = m_address(channel);
    m_isLoading = false;
    emit playbackChanged();
    emit engineChanged();
    emit chromeChanged();
    // No address means no request; loading has already ended, so the chrome stays revealed.
    if (!m_streamURL)
        return;
    PlaybackRequest request;
    request.id = channel.id;
    request.title = channel.name;
    request.streamURL = *m_streamURL;
    request.contentKind = ContentKind::liveChannel;
    m_coordinator.play(request, std::nullopt);
}

// ---- chrome ----

bool LiveTVPlayerController::chromeVisible() const
{
    // Loading, starting and buffering force the chrome on, whatever the hide timer did.
    return m_showChrome || m_isLoading || isStarting() || activeEngineIsBuffering();
}

void LiveTVPlayerController::setShowChrome(bool value)
{
    if (m_showChrome == value)
        return;
    m_showChrome = value;
    emit chromeChanged();
}

// With autoHide false (while hovering) the chrome stays until pointerExited() schedules the hide.
void LiveTVPlayerController::revealChrome(bool autoHide)
{
    m_chromeCall.cancel();
    setShowChrome(true);
    if (autoHide)
        scheduleChromeHide();
}

void LiveTVPlayerController::scheduleChromeHide()
{
    m_chromeCall.cancel();
    // Hovering is checked when the timer fires, not when it is set, so a pointer that arrived
    // meanwhile keeps the chrome.
    m_chromeCall = m_clock.schedule(hideDelay, [this] {
        if (!m_isHovering)
            setShowChrome(false);
    });
}

void LiveTVPlayerController::showChromeNow()
{
    m_chromeCall.cancel();
    setShowChrome(true);
}

void LiveTVPlayerController::tap()
{
    revealChrome(!m_isHovering);
}

void LiveTVPlayerController::pointerEntered()
{
    m_isHovering = true;
    showChromeNow();
    // The chrome may already be shown, so setShowChrome() may not emit; isHovering changed either
    // way.
    emit chromeChanged();
}

void LiveTVPlayerController::pointerExited()
{
    m_isHovering = false;
    emit chromeChanged();
    scheduleChromeHide();
}

void LiveTVPlayerController::fullscreenShown()
{
    showChromeNow();
}

// ---- playback controls ----

void LiveTVPlayerController::togglePlayPause()
{
    if (!canTogglePlayback())
        return;
    // Acts on the coordinator's active engine; with none, only the chrome is revealed.
    if (PlaybackEngine *engine = m_coordinator.activeEngine()) {
        if (activeEngineIsPlaying())
            engine->pause();
        else
            engine->play();
    }
    revealChrome(!m_isHovering);
    emit engineChanged();
}

void LiveTVPlayerController::toggleMute()
{
    // Any level above zero mutes, and unmuting always goes to full volume: 0.4 becomes 0, then
    // 1.0.
    m_volume = m_volume > 0 ? 0.0 : 1.0;
    emit volumeChanged();
    if (PlaybackEngine *engine = m_coordinator.activeEngine())
        engine->setVolume(float(m_volume));
    revealChrome(!m_isHovering);
}

void LiveTVPlayerController::setVolumeLevel(double level)
{
    // Out-of-range levels are clamped, so 1.5 gives 1.0 and -0.2 gives 0; the stored volume is the
    // float-rounded value.
    const float value = float(std::clamp(level, 0.0, 1.0));
    m_volume = value;
    emit volumeChanged();
    if (PlaybackEngine *engine = m_coordinator.activeEngine())
        engine->setVolume(value);
}

QString LiveTVPlayerController::muteSymbol() const
{
    // Only a volume of exactly zero shows the muted symbol.
    return m_volume == 0 ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.2.fill");
}

// ---- presentations ----

void LiveTVPlayerController::setFullscreenPresented(bool presented)
{
    if (m_isFullscreenPresented == presented)
        return;
    m_isFullscreenPresented = presented;
    emit presentationChanged();
}

void LiveTVPlayerController::setPiPPresented(bool presented)
{
    if (m_isPiPPresented == presented)
        return;
    m_isPiPPresented = presented;
    emit presentationChanged();
}

void LiveTVPlayerController::toggleFullscreen()
{
    setFullscreenPresented(!m_isFullscreenPresented);
}

void LiveTVPlayerController::togglePictureInPicture()
{
    // Full screen is closed first, so the mini-player never opens over it.
    setFullscreenPresented(false);
    setPiPPresented(!m_isPiPPresented);
    showChromeNow();
}

void LiveTVPlayerController::closePictureInPicture()
{
    setPiPPresented(false);
    showChromeNow();
}

// ---- engine ----

QString LiveTVPlayerController::activeKind() const
{
    return m_coordinator.activeKindRaw();
}

bool LiveTVPlayerController::requestIsCurrent() const
{
    const std::optional<PlaybackRequest> &request = m_coordinator.currentRequest();
    // No request at all counts as current; otherwise the request id must be this player's channel
    // id.
    return !request || (m_channel && request->id == m_channel->id);
}

PlaybackEngine *LiveTVPlayerController::flagEngine() const
{
    // With no active engine the libvlc engine's flags are read; engine(kind) is reached only once
    // hasEngine() says it exists.
    const PlayerKind kind = m_coordinator.activeKind().value_or(PlayerKind::vlc);
    return m_coordinator.hasEngine(kind) ? &m_coordinator.engine(kind) : nullptr;
}

bool LiveTVPlayerController::isStarting() const
{
    return m_coordinator.isStarting() && requestIsCurrent();
}

bool LiveTVPlayerController::activeEngineIsPlaying() const
{
    const PlaybackEngine *engine = flagEngine();
    return engine && requestIsCurrent() && engine->isPlaying();
}

bool LiveTVPlayerController::activeEngineIsBuffering() const
{
    const PlaybackEngine *engine = flagEngine();
    return engine && requestIsCurrent() && engine->isBuffering();
}

void LiveTVPlayerController::watchEngine()
{
    disconnect(m_playingConnection);
    disconnect(m_bufferingConnection);
    // The engine's QObject side is found at run time. Each signal is connected only if its
    // metaobject declares it, so engines lacking a flag are skipped without a failed connect.
    auto *object = dynamic_cast<QObject *>(flagEngine());
    if (!object)
        return;
    if (object->metaObject()->indexOfSignal("isPlayingChanged()") >= 0)
        m_playingConnection = connect(object, SIGNAL(isPlayingChanged()), this, SLOT(deliverEngineChange()));
    if (object->metaObject()->indexOfSignal("isBufferingChanged()") >= 0)
        m_bufferingConnection
            = connect(object, SIGNAL(isBufferingChanged()), this, SLOT(deliverEngineChange()));
}

void LiveTVPlayerController::deliverEngineChange()
{
    notePlayingSurface();
    emit engineChanged();
    emit chromeChanged();
}

QString LiveTVPlayerController::surfaceKind() const
{
    const std::optional<PlayerKind> kind = m_coordinator.activeKind();
    // Any other kind, and no active engine, falls back to "vlc".
    if (kind == PlayerKind::avplayer)
        return QStringLiteral("avplayer");
    if (kind == PlayerKind::mpv)
        return QStringLiteral("mpv");
    return QStringLiteral("vlc");
}

QString LiveTVPlayerController::surfaceIdentity() const
{
    // For channel "42", address "u" and the platform engine this gives "inline-42-u-av"; under
    // libmpv it gives "inline-42-u-mpv".
    const QString suffix = surfaceKind() == QStringLiteral("avplayer") ? QStringLiteral("-av")
                                                                       : QStringLiteral("-") + surfaceKind();
    return QStringLiteral("inline-") + channelId() + QStringLiteral("-") + streamURLText() + suffix;
}

void LiveTVPlayerController::notePlayingSurface()
{
    // Remembers the identity only while the engine really plays the current channel, so a failed
    // attempt leaves the earlier value.
    if (m_streamURL && activeEngineIsPlaying())
        m_playedSurface = surfaceIdentity();
}

bool LiveTVPlayerController::showsSurface() const
{
    if (!m_streamURL)
        return false;
    // libvlc and libmpv give their pictures only through their view.
    if (m_coordinator.activeKind() != PlayerKind::avplayer)
        return true;
    // The platform surface appears when its engine plays, or stays if it already played under the
    // same identity, such as when the same channel is restarted.
    return activeEngineIsPlaying() || m_playedSurface == surfaceIdentity();
}
