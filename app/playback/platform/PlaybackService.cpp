/*
 * Drives one player, made by a factory, through the life of a playback item. play() makes the
 * player and connects its signals. Readiness, time, buffering and stall handlers then turn the
 * player's state into published values through setters that emit only on change. Delayed work goes
 * through after(), which ties each call to a session number; stop() bumps that number, so calls
 * scheduled for an earlier item do nothing. Live channels start near their live edge, stalls
 * escalate from a nudge to a reload to giving up, and start positions are tracked by m_startHold.
 * shared() builds one process-wide instance whose factory is shut down when the application quits.
 */
#include "app/playback/platform/PlaybackService.h"

#include "app/playback/platform/PlaybackServiceQtPlayer.h"

#include <QCoreApplication>
#include <QUrl>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

constexpr PlaybackClock::Duration timeObserverInterval = 500ms;
constexpr PlaybackClock::Duration liveStartDelay = 500ms;
constexpr int liveStartMaximumAttempts = 5;
// Live start seeks this many seconds before the item's duration, passing the tolerance below for
// both seek tolerances. For example, a duration of 60 seeks to 55.
constexpr double liveEdgeOffset = 5.0;
constexpr double liveEdgeTolerance = 3.0;
constexpr PlaybackClock::Duration startConfirmationDelay = 200ms;
constexpr PlaybackClock::Duration bufferingStabilizationDelay = 1000ms;
constexpr PlaybackClock::Duration earlyStallNudgeDelay = 500ms;
constexpr PlaybackClock::Duration startPositionDelay = 800ms;
// Stall recovery steps, all counted from the moment recovery is scheduled: nudge at 3 s, reload at
// 8 s, give up at 15 s.
constexpr PlaybackClock::Duration stallNudgeDelay = 3s;
constexpr PlaybackClock::Duration stallReloadDelay = 8s;
constexpr PlaybackClock::Duration stallGiveUpDelay = 15s;
// After a reload, the position is restored only when it is beyond this many seconds; otherwise no
// seek is made.
constexpr double reloadRestoreThreshold = 1.0;

PlaybackServicePlayerFactory::ItemKind factoryKind(PlaybackService::PlaybackItem::ItemType type)
{
    switch (type) {
    case PlaybackService::PlaybackItem::ItemType::channel:
        return PlaybackServicePlayerFactory::ItemKind::channel;
    case PlaybackService::PlaybackItem::ItemType::movie:
        return PlaybackServicePlayerFactory::ItemKind::movie;
    case PlaybackService::PlaybackItem::ItemType::episode:
        return PlaybackServicePlayerFactory::ItemKind::episode;
    }
    // Reached only for a value outside the enumerators.
    return PlaybackServicePlayerFactory::ItemKind::channel;
}

PlaybackService::PlaybackItem::ItemType itemType(ContentKind kind)
{
    switch (kind) {
    case ContentKind::liveChannel:
        return PlaybackService::PlaybackItem::ItemType::channel;
    case ContentKind::movie:
        return PlaybackService::PlaybackItem::ItemType::movie;
    case ContentKind::episode:
        return PlaybackService::PlaybackItem::ItemType::episode;
    }
    return PlaybackService::PlaybackItem::ItemType::channel;
}

PlaybackService *sharedInstance = nullptr;

} // namespace

// Returns null until shared() has run; it never creates the instance.
PlaybackService *PlaybackService::sharedIfMade()
{
    return sharedInstance;
}

PlaybackService &PlaybackService::shared()
{
    if (sharedInstance)
        return *sharedInstance;
    // Made once on first use, with no parent, and not deleted here.
    sharedInstance = [] {
        auto factory = std::make_shared<PlaybackServiceQtPlayer::Factory>();
        auto *service = new PlaybackService(factory);
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // Players are released on their own threads; let them finish
            // before the application object goes away.
            QObject::connect(app, &QCoreApplication::aboutToQuit, service, [service, factory] {
                service->stop();
                factory->shutDown();
                PlaybackServiceQtPlayer::waitForReleasedPlayers(3000);
            });
        }
        return service;
    }();
    return *sharedInstance;
}

PlaybackService::PlaybackService(std::shared_ptr<PlaybackServicePlayerFactory> factory, PlaybackClock &clock,
                                 QObject *parent)
    : QObject(parent), m_factory(std::move(factory)), m_clock(clock)
{
    Q_ASSERT(m_factory);
}

PlaybackService::~PlaybackService()
{
    stop();
}

// The session and a QPointer are captured when the call is scheduled. The action runs only if the
// service still exists and no stop() has happened since. For example, a call scheduled in session
// 4 that fires after a replay in session 5 is dropped.
ScheduledCall PlaybackService::after(PlaybackClock::Duration delay, std::function<void()> action)
{
    QPointer<PlaybackService> self(this);
    const quint64 session = m_session;
    return m_clock.schedule(delay, [self, session, action = std::move(action)] {
        if (self && self->m_session == session)
            action();
    });
}

void PlaybackService::hop(std::function<void()> action)
{
    // Runs the action on a later turn of the clock, outside the emitting call, and still guarded
    // by the session.
    after(0ms, std::move(action));
}

// ---- play / stop ----

void PlaybackService::play(const PlaybackItem &item)
{
    // stop() bumps the session first, so every pending call from the previous item is void.
    stop();
    m_playedToEnd = false;
    m_pausedOnRequest = false;
    setCurrentItem(item);

    const QUrl url(item.streamURL, QUrl::StrictMode);
    // An empty or invalid URL still publishes the item but makes no player; isBuffering stays
    // false as stop() left it.
    if (item.streamURL.isEmpty() || !url.isValid())
        return; // no player, no playback

    setIsBuffering(true);
    setIsPlaying(false);
    m_hasStartedPlaying = false;
    m_consecutivePlayingCount = 0;

    m_player = m_factory->makePlayer(url, factoryKind(item.itemType));
    if (!m_player)
        return;
    m_player->setVideoSink(m_videoSink);
    PlaybackServicePlayer *player = m_player.get();

    // Readiness is handled directly. The other player signals go through hop(), so their handlers
    // run after the emitting call has returned and only within this session.
    m_itemStatusObserver = connect(player, &PlaybackServicePlayer::itemStatusChanged, this,
                                   &PlaybackService::handleReadiness);
    scheduleTimeObserver();
    m_endObserver = connect(player, &PlaybackServicePlayer::didPlayToEndTime, this, &PlaybackService::handleEnd);
    m_statusObserver = connect(player, &PlaybackServicePlayer::loadedTimeRangesChanged, this,
                               [this] { hop([this] { handleLoadedTimeRanges(); }); });
    m_stallObserver = connect(player, &PlaybackServicePlayer::playbackStalled, this,
                              [this] { hop([this] { handleStall(); }); });
    m_timeControlObserver = connect(player, &PlaybackServicePlayer::timeControlStatusChanged, this,
                                    [this] { hop([this] { handleTimeControlStatus(); }); });
    // A player that is ready at once is reported like one that becomes
    // ready later, to whichever status observation is installed by then.
    hop([this] {
        if (m_player && m_player->itemStatus() == PlaybackServicePlayer::ItemStatus::readyToPlay)
            emit m_player->itemStatusChanged();
    });
}

void PlaybackService::scheduleTimeObserver()
{
    // Re-arms itself after each tick, so time is sampled every 500 ms until stop() cancels it or
    // bumps the session.
    m_timeObserver = after(timeObserverInterval, [this] {
        handleTime();
        scheduleTimeObserver();
    });
}

void PlaybackService::stop()
{
    // Observers and timers are torn down before the player is reset.
    disconnect(m_timeControlObserver);
    cancelStallRecovery();
    m_lastKnownPlaybackTime = 0;
    m_startHold.release();
    m_startUnreachable = false;
    m_bufferingStabilizationWorkItem.cancel();
    m_bufferingStabilizationWorkItem = {};
    disconnect(m_itemStatusObserver);
    disconnect(m_statusObserver);
    if (m_player)
        m_player->pause();
    m_timeObserver.cancel();
    m_timeObserver = {};
    removeNotificationObservers();
    // Bumped before the player is released, so any queued after() call or seek completion from
    // this session is ignored.
    ++m_session;
    m_player.reset();

    // The published values are reset after the player is gone, each setter emitting only on an
    // actual change.
    m_playedToEnd = false;
    setCurrentItem(std::nullopt);
    setIsPlaying(false);
    setCurrentTime(0);
    setDuration(0);
    setIsBuffering(false);
    m_hasStartedPlaying = false;
    m_consecutivePlayingCount = 0;
}

void PlaybackService::removeNotificationObservers()
{
    disconnect(m_endObserver);
    disconnect(m_stallObserver);
}

// ---- handlers ----

void PlaybackService::handleReadiness()
{
    if (!m_player || m_player->itemStatus() != PlaybackServicePlayer::ItemStatus::readyToPlay || !m_currentItem)
        return;
    // Once ready, later status changes (a failure mid-stream) are not
    // readiness; the status observation has done its work.
    disconnect(m_itemStatusObserver);
    // Channels start through runLiveStart after a delay; other items play at once.
    if (m_currentItem->itemType == PlaybackItem::ItemType::channel) {
        const quint64 session = m_session;
        after(liveStartDelay, [this, session] { runLiveStart(0, session); });
        return;
    }
    m_player->play();
    setIsPlaying(true);
}

void PlaybackService::runLiveStart(int attempts, quint64 session)
{
    if (!m_player || session != m_session)
        return;
    // attempts counts calls including this one. While no data is loaded it retries every 500 ms,
    // and on the fifth call without data it plays anyway.
    ++attempts;
    if (!m_player->hasLoadedData()) {
        if (attempts < liveStartMaximumAttempts)
            after(liveStartDelay, [this, attempts, session] { runLiveStart(attempts, session); });
        else
            startPlaying();
        return;
    }
    const double duration = m_player->itemDuration();
    // An infinite or unknown duration has no edge to seek to, so playback starts where it is.
    if (std::isinf(duration) || std::isnan(duration)) {
        startPlaying();
        return;
    }
    // Only a duration longer than the offset seeks. For example, 60 s seeks to 55 s, while 4 s
    // starts in place.
    if (duration > liveEdgeOffset) {
        QPointer<PlaybackService> self(this);
        // startPlaying waits for the seek to complete and is skipped if the service is gone or the
        // session has changed meanwhile.
        m_player->seek(std::max(duration - liveEdgeOffset, 0.0), liveEdgeTolerance, liveEdgeTolerance,
                       [self, session](bool) {
                           if (self && self->m_session == session)
                               self->startPlaying();
                       });
        return;
    }
    startPlaying();
}

void PlaybackService::startPlaying()
{
    if (!m_player)
        return;
    m_player->play();
    setIsPlaying(true);
}

void PlaybackService::handleTime()
{
    if (!m_player)
        return;
    const double time = m_player->currentTime();
    setCurrentTime(time);
    // Only a finite positive time is remembered for a reload to restore; a time of 0 keeps the
    // last good value.
    if (std::isfinite(time) && time > 0)
        m_lastKnownPlaybackTime = time;
    // running needs both ready status and playing; m_startHold weighs it with the time to decide
    // the step below.
    const bool running = m_player->itemStatus() == PlaybackServicePlayer::ItemStatus::readyToPlay
        && m_player->timeControlStatus() == PlaybackServicePlayer::TimeControlStatus::playing;
    // sendAgain re-seeks to the held target with unlimited tolerance and records when it was sent.
    // unreachable only sets a flag.
    switch (m_startHold.update(time, running, m_clock.now())) {
    case StartPositionHold::Step::sendAgain: {
        const double target = *m_startHold.target();
        m_player->seek(target, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
        m_startHold.sent(target, m_clock.now());
        break;
    }
    case StartPositionHold::Step::unreachable:
        m_startUnreachable = true;
        break;
    case StartPositionHold::Step::wait:
        break;
    }
    const double itemDuration = m_player->itemDuration();
    // An infinite or NaN duration leaves the published duration untouched.
    if (std::isfinite(itemDuration))
        setDuration(itemDuration);
}

void PlaybackService::handleLoadedTimeRanges()
{
    if (!m_player)
        return;
    const QList<PlaybackServicePlayer::TimeRange> ranges = m_player->loadedTimeRanges();
    if (ranges.isEmpty())
        return;
    // Buffered time is the end of the first loaded range only. For example, a range starting at 10
    // s and lasting 25 s publishes 35.
    setBufferedTime(ranges.first().start + ranges.first().duration);
}

void PlaybackService::handleTimeControlStatus()
{
    if (!m_player)
        return;
    switch (m_player->timeControlStatus()) {
    case PlaybackServicePlayer::TimeControlStatus::paused:
        m_bufferingStabilizationWorkItem.cancel();
        m_consecutivePlayingCount = 0;
        setIsPlaying(false);
        setIsBuffering(false);
        break;
    case PlaybackServicePlayer::TimeControlStatus::playing:
        m_bufferingStabilizationWorkItem.cancel();
        cancelStallRecovery();
        ++m_consecutivePlayingCount;
        // Playing is believed at once after enough consecutive playing reports, or once playback
        // has already started. Otherwise it is confirmed 200 ms later, and only if the player
        // still plays.
        if (m_consecutivePlayingCount >= m_requiredConsecutivePlayingCount) {
            m_hasStartedPlaying = true;
            setIsBuffering(false);
            setIsPlaying(true);
        } else if (m_hasStartedPlaying) {
            setIsBuffering(false);
            setIsPlaying(true);
        } else {
            after(startConfirmationDelay, [this] {
                if (m_player && m_player->timeControlStatus() == PlaybackServicePlayer::TimeControlStatus::playing) {
                    m_hasStartedPlaying = true;
                    setIsBuffering(false);
                    setIsPlaying(true);
                }
            });
        }
        break;
    case PlaybackServicePlayer::TimeControlStatus::waitingToPlayAtSpecifiedRate:
        m_bufferingStabilizationWorkItem.cancel();
        // After a real start, short waits are hidden: buffering is published only if the player is
        // still waiting after 1 s, and stall recovery is armed. Before the start, buffering shows
        // at once.
        if (m_hasStartedPlaying) {
            m_bufferingStabilizationWorkItem = after(bufferingStabilizationDelay, [this] {
                if (m_player
                    && m_player->timeControlStatus()
                           == PlaybackServicePlayer::TimeControlStatus::waitingToPlayAtSpecifiedRate) {
                    setIsBuffering(true);
                    setIsPlaying(false);
                }
            });
            scheduleStallRecovery();
        } else {
            setIsBuffering(true);
            setIsPlaying(false);
        }
        // Any wait breaks the run of consecutive playing reports.
        m_consecutivePlayingCount = 0;
        break;
    }
}

void PlaybackService::handleStall()
{
    // Before playback has started, a stall only shows buffering and nudges play() after 500 ms.
    // Afterwards it enters the stall recovery escalation.
    if (!m_hasStartedPlaying) {
        setIsBuffering(true);
        after(earlyStallNudgeDelay, [this] {
            if (m_player)
                m_player->play();
        });
        return;
    }
    scheduleStallRecovery();
}

void PlaybackService::handleEnd()
{
    // End and stall signals are no longer observed; because of m_playedToEnd, play() later
    // restarts the item from its beginning.
    m_playedToEnd = true;
    setIsPlaying(false);
    removeNotificationObservers();
}

// ---- stall recovery ----

void PlaybackService::scheduleStallRecovery()
{
    // Only one escalation runs at a time; a playing report ends it through cancelStallRecovery.
    if (!m_stallRecoveryWorkItems.isEmpty())
        return;
    // Each step checks that the player is still waiting when it fires, so a stream that recovers
    // makes the later steps do nothing.
    auto waiting = [this] {
        return m_player
            && m_player->timeControlStatus() == PlaybackServicePlayer::TimeControlStatus::waitingToPlayAtSpecifiedRate;
    };
    m_stallRecoveryWorkItems.append(after(stallNudgeDelay, [this, waiting] {
        if (waiting())
            m_player->play();
    }));
    m_stallRecoveryWorkItems.append(after(stallReloadDelay, [this, waiting] {
        if (!waiting() || !m_currentItem)
            return;
        // Where it was last seen; while a start position is still on its
        // way (the player played from 0 meanwhile), that position.
        const double position = m_startHold.target().value_or(m_lastKnownPlaybackTime);
        cancelStallRecovery();
        // Copied first, because play() calls stop(), which clears m_currentItem.
        const PlaybackItem item = *m_currentItem;
        play(item);
        // A position of 1 s or less is not restored; 42.5 s would be.
        if (position > reloadRestoreThreshold && m_player)
            restorePositionAfterReload(position);
    }));
    m_stallRecoveryWorkItems.append(after(stallGiveUpDelay, [this, waiting] {
        if (!waiting())
            return;
        // Giving up publishes neither playing nor buffering and ends the escalation; the player
        // itself is left as it is.
        setIsPlaying(false);
        setIsBuffering(false);
        cancelStallRecovery();
    }));
}

void PlaybackService::cancelStallRecovery()
{
    for (ScheduledCall &item : m_stallRecoveryWorkItems)
        item.cancel();
    m_stallRecoveryWorkItems.clear();
}

void PlaybackService::restorePositionAfterReload(double position)
{
    // Replaces the readiness observation of the reloaded item: once it is
    // ready, go back to where playback stalled and carry on playing from
    // there (the reload exists to get playback going again).
    disconnect(m_itemStatusObserver);
    // restored is shared by all copies of the lambda, so only the first ready status seeks and
    // later status changes are ignored.
    auto restored = std::make_shared<bool>(false);
    m_itemStatusObserver = connect(m_player.get(), &PlaybackServicePlayer::itemStatusChanged, this,
                                   [this, position, restored] {
                                       if (*restored || !m_player
                                           || m_player->itemStatus() != PlaybackServicePlayer::ItemStatus::readyToPlay)
                                           return;
                                       *restored = true;
                                       // hop runs the seek outside the signal and only within the
                                       // same session.
                                       hop([this, position] {
                                           if (!m_player)
                                               return;
                                           const quint64 session = m_session;
                                           QPointer<PlaybackService> self(this);
                                           m_player->seek(position, 0, std::numeric_limits<double>::infinity(),
                                                          [self, session](bool) {
                                                              if (self && self->m_session == session)
                                                                  self->startPlaying();
                                                          });
                                           // The seek is handed to m_startHold, so handleTime can
                                           // send it again while the position is not reached.
                                           m_startHold.sent(position, m_clock.now());
                                       });
                                   });
}

// ---- PlaybackEngine ----

float PlaybackService::volume() const
{
    // Reports 1.0 when there is no player.
    return m_player ? m_player->volume() : 1.0f;
}

void PlaybackService::load(const PlaybackRequest &request)
{
    play(PlaybackItem{request.id, request.title, request.streamURL, itemType(request.contentKind)});
    // Only a positive start position is applied, 800 ms after play() rather than at once. The
    // published time jumps to it even when there is no player.
    if (request.startPosition && *request.startPosition > 0) {
        const double position = *request.startPosition;
        after(startPositionDelay, [this, position] {
            if (m_player) {
                m_player->seek(position, std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::infinity());
                m_startHold.sent(position, m_clock.now());
            }
            setCurrentTime(position);
        });
    }
}

void PlaybackService::pause()
{
    m_pausedOnRequest = true;
    if (m_player)
        m_player->pause();
    setIsPlaying(false);
}

void PlaybackService::play()
{
    m_pausedOnRequest = false;
    if (m_playedToEnd && m_currentItem) {
        // An item that has played to its end starts again from its
        // beginning, with its end and stalls observed again.
        const PlaybackItem item = *m_currentItem;
        play(item);
        return;
    }
    // Otherwise the same player resumes; isPlaying is published as true even with no player.
    if (m_player)
        m_player->play();
    setIsPlaying(true);
}

void PlaybackService::seek(double position)
{
    // The user's seek replaces a start position still on its way.
    m_startHold.release();
    if (m_player)
        m_player->seek(position, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    // The published time moves at once, without waiting for the player.
    setCurrentTime(position);
}

void PlaybackService::setVolume(float volume)
{
    if (m_player)
        m_player->setVolume(volume);
}

void PlaybackService::setRate(float rate)
{
    if (m_player)
        m_player->setRate(rate);
    setPlaybackRate(rate);
}

void PlaybackService::setVideoSink(QVideoSink *sink)
{
    // Setting the same sink again emits nothing.
    if (m_videoSink == sink)
        return;
    m_videoSink = sink;
    // A player made later gets the sink in play().
    if (m_player)
        m_player->setVideoSink(sink);
    emit videoSinkChanged();
}

// ---- published values ----

void PlaybackService::setCurrentItem(const std::optional<PlaybackItem> &item)
{
    // Each setter compares first and emits only on change.
    if (m_currentItem == item)
        return;
    m_currentItem = item;
    emit currentItemChanged();
}

void PlaybackService::setIsPlaying(bool value)
{
    if (m_isPlaying == value)
        return;
    m_isPlaying = value;
    emit isPlayingChanged();
}

void PlaybackService::setIsBuffering(bool value)
{
    if (m_isBuffering == value)
        return;
    m_isBuffering = value;
    emit isBufferingChanged();
}

void PlaybackService::setCurrentTime(double value)
{
    // A NaN never compares equal, so a NaN time emits on every call.
    if (m_currentTime == value)
        return;
    m_currentTime = value;
    emit currentTimeChanged();
}

void PlaybackService::setDuration(double value)
{
    if (m_duration == value)
        return;
    m_duration = value;
    emit durationChanged();
}

void PlaybackService::setBufferedTime(double value)
{
    if (m_bufferedTime == value)
        return;
    m_bufferedTime = value;
    emit bufferedTimeChanged();
}

void PlaybackService::setPlaybackRate(float value)
{
    if (m_playbackRate == value)
        return;
    m_playbackRate = value;
    emit playbackRateChanged();
}
