/*
 * Runs each item's QMediaPlayer on a thread of its own and mirrors it on the main thread.
 * PlaybackServiceQtPlayer posts every command to its QtMediaPlayerWorker as a queued lambda, and
 * the worker answers with whole-state snapshot signals that applySnapshot turns into item status,
 * time-control status and positions counted from the item's start. The Factory keeps at most one
 * host made in advance, started from a launcher thread. Releasing a host pauses the Qt player,
 * stops it shortly after and deletes it on its own thread; the shared ReleasedPlayers count lets
 * waitForReleasedPlayers wait for all of these to end.
 */
#include "app/playback/platform/PlaybackServiceQtPlayer.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QMediaTimeRange>
#include <QMutex>
#include <QThread>
#include <QVideoSink>
#include <QWaitCondition>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

namespace {

// A player that was running is paused first and stopped a moment later:
// stopping a playing GStreamer pipeline at once costs 0.3 s.
constexpr auto releaseSettleTime = 200ms;
// Without a position advance for this long, a playing player is waiting.
constexpr qint64 progressTimeoutMs = 1000;
// The watch re-evaluates the time-control status on this interval, so a position that stops
// advancing turns playing into waiting between 1000 and 1250 ms after its last advance.
constexpr int progressWatchIntervalMs = 250;
// How long after an item starts the player of the next one is made.
constexpr auto spareDelay = 1000ms;

// Counts released hosts whose threads have not yet finished; `running` is guarded by `mutex`, and
// `allDone` is woken each time one finishes.
struct ReleasedPlayers
{
    QMutex mutex;
    QWaitCondition allDone;
    int running = 0;
};

ReleasedPlayers &releasedPlayers()
{
    // Allocated once and never deleted, so no destructor of it runs at exit while player threads
    // may still be finishing.
    static ReleasedPlayers *players = new ReleasedPlayers; // outlives every player thread
    return *players;
}

} // namespace

// Owns the Qt objects of one item on the item's own thread; every method
// runs there. It reports its state as plain values through queued signals.
class QtMediaPlayerWorker : public QObject
{
    Q_OBJECT

public:
    // Makes the Qt objects, ahead of the source.
    void prepare(bool withAudio)
    {
        // Every Qt object is parented to the worker and made here, on the player thread, because
        // prepare always arrives as a queued call.
        m_player = new QMediaPlayer(this);
        if (withAudio) {
            m_audio = new QAudioOutput(this);
            // The output starts at the last volume given to setVolume, or at 1.0 if none was
            // given.
            m_audio->setVolume(m_volume);
            m_player->setAudioOutput(m_audio);
        }
        m_sink = new QVideoSink(this);
        m_player->setVideoSink(m_sink);
        // The worker's own sink only receives frames; each one is relayed as a signal to the
        // main-thread object, which passes it on to the engine's sink.
        connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtMediaPlayerWorker::frameDecoded);
        // Any change of state sends a full snapshot, so the main thread always gets a consistent
        // set of values rather than single fields.
        connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtMediaPlayerWorker::report);
        connect(m_player, &QMediaPlayer::playbackStateChanged, this, &QtMediaPlayerWorker::report);
        connect(m_player, &QMediaPlayer::positionChanged, this, &QtMediaPlayerWorker::report);
        connect(m_player, &QMediaPlayer::durationChanged, this, &QtMediaPlayerWorker::report);
        connect(m_player, &QMediaPlayer::bufferProgressChanged, this, &QtMediaPlayerWorker::report);
        // A failure latches m_failed; nothing clears it, so every later snapshot of this worker
        // carries failed.
        connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error) {
            if (error != QMediaPlayer::NoError)
                m_failed = true;
            report();
        });
    }

    void open(const QUrl &url)
    {
        // Without a Qt player no source is set and no snapshot is sent, so the mirrored item
        // status stays unknown.
        if (!m_player)
            return;
        m_player->setSource(url);
        // Paused rather than stopped: the pipeline prerolls and the first
        // frame is decoded and shown before playback starts.
        m_player->pause();
        report();
    }

    void play()
    {
        if (m_player)
            m_player->play();
    }
    void pause()
    {
        if (m_player)
            m_player->pause();
    }
    void setRate(float rate)
    {
        if (m_player)
            m_player->setPlaybackRate(rate);
    }
    void setVolume(float volume)
    {
        m_volume = volume;
        if (m_audio)
            m_audio->setVolume(volume);
    }
    // The finished flag is only whether the media was seekable at the time of the request; the
    // position is clamped so it never goes below 0.
    void seek(qint64 positionMs, int id)
    {
        const bool seekable = m_player && m_player->isSeekable();
        if (m_player)
            m_player->setPosition(std::max<qint64>(0, positionMs));
        emit seekDone(id, seekable);
        report();
    }

    // Ends this worker and its thread.
    void release()
    {
        // Disconnects every signal this worker sends, so no snapshot, frame or seek result reaches
        // the main-thread object after release; the Qt player's connections into the worker stay.
        disconnect(this, nullptr, nullptr, nullptr);
        if (!m_player) {
            finish();
            return;
        }
        m_player->pause();
        // The timer has the worker as its context, so the stop and the deletion run on the player
        // thread after the paused pipeline has had time to settle.
        QTimer::singleShot(releaseSettleTime, this, [this] {
            m_player->stop();
            finish();
        });
    }

signals:
    void snapshot(int mediaStatus, int playbackState, qint64 position, qint64 duration, float bufferProgress,
                  qint64 bufferedStart, qint64 bufferedEnd, bool failed);
    void frameDecoded(const QVideoFrame &frame);
    void seekDone(int id, bool finished);

private:
    // Only the first buffered interval is reported; -1 for both start and end means Qt reported
    // none.
    void report()
    {
        if (!m_player)
            return;
        qint64 bufferedStart = -1;
        qint64 bufferedEnd = -1;
        const QList<QMediaTimeRange::Interval> intervals = m_player->bufferedTimeRange().intervals();
        if (!intervals.isEmpty()) {
            bufferedStart = intervals.first().start();
            bufferedEnd = intervals.first().end();
        }
        emit snapshot(int(m_player->mediaStatus()), int(m_player->playbackState()), m_player->position(),
                      m_player->duration(), m_player->bufferProgress(), bufferedStart, bufferedEnd, m_failed);
    }

    // The thread is taken before deleteLater so that it can still be told to quit; quitting ends
    // its event loop and leads to the thread's finished signal, which releaseHost counts.
    void finish()
    {
        QThread *thread = this->thread();
        delete m_player; // its GStreamer pipeline goes down here, off the main thread
        m_player = nullptr;
        delete m_audio;
        m_audio = nullptr;
        delete m_sink;
        m_sink = nullptr;
        deleteLater();
        thread->quit();
    }

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoSink *m_sink = nullptr;
    bool m_failed = false;
    float m_volume = 1.0f;
};

namespace {

// Without any audio output (a machine without sound, a container) the
// player goes without one: GStreamer would otherwise probe every audio back
// end for each item.
bool hasAudioOutput()
{
    // Checked for each host that is started, so an output that appears or disappears affects the
    // next player.
    return !QMediaDevices::audioOutputs().isEmpty();
}

// A player thread whose worker makes its Qt objects at once; the thread
// and worker objects belong to the calling thread.
QtMediaPlayerHost startHost(bool withAudio)
{
    // The thread has no parent; the connection below deletes it once it has finished.
    QtMediaPlayerHost host;
    host.thread = new QThread;
    host.thread->setObjectName(QStringLiteral("qt-media-player"));
    host.worker = new QtMediaPlayerWorker;
    host.worker->moveToThread(host.thread);
    QObject::connect(host.thread, &QThread::finished, host.thread, &QObject::deleteLater);
    host.thread->start();
    QtMediaPlayerWorker *worker = host.worker;
    // Queued to the worker's thread, so prepare runs there and before any command posted later,
    // such as open.
    QMetaObject::invokeMethod(worker, [worker, withAudio] { worker->prepare(withAudio); }, Qt::QueuedConnection);
    return host;
}

// Ends a host's worker and thread; waitForReleasedPlayers() waits for it.
void releaseHost(const QtMediaPlayerHost &host)
{
    {
        // Counted before the release is queued, so a wait that starts right after this call
        // already includes this host.
        ReleasedPlayers &players = releasedPlayers();
        QMutexLocker lock(&players.mutex);
        ++players.running;
    }
    // A direct connection runs the lambda on the finishing player thread itself, so the count
    // drops even if the thread that owns the QThread object is busy or blocked in a wait.
    QObject::connect(
        host.thread, &QThread::finished, host.thread,
        [] {
            ReleasedPlayers &players = releasedPlayers();
            QMutexLocker lock(&players.mutex);
            --players.running;
            players.allDone.wakeAll();
        },
        Qt::DirectConnection);
    QtMediaPlayerWorker *worker = host.worker;
    QMetaObject::invokeMethod(worker, [worker] { worker->release(); }, Qt::QueuedConnection);
}

} // namespace

// ---- factory ----

PlaybackServiceQtPlayer::Factory::Factory()
{
    // The context object lives on the launcher thread, so a lambda posted to it runs there.
    m_launcher = new QThread;
    m_launcher->setObjectName(QStringLiteral("qt-media-player-launcher"));
    m_launcherContext = new QObject;
    m_launcherContext->moveToThread(m_launcher);
    m_launcher->start();
    // Pinned before the first use of Qt Multimedia on the next line, because the back end is read
    // when Qt Multimedia starts.
    pinGStreamerBackend();
    // Start Qt Multimedia (and GStreamer) here on the main thread rather than
    // on the first player's thread, which ends with its item.
    QMediaDevices::defaultAudioOutput();
    // The first spare is requested at once, so the first zap can already use it.
    prepareSpare();
}

PlaybackServiceQtPlayer::Factory::~Factory()
{
    shutDown();
}

void PlaybackServiceQtPlayer::Factory::shutDown()
{
    m_shutDown = true;
    // std::exchange empties m_spare before the release, so the same host is never released twice.
    if (m_spare)
        releaseHost(*std::exchange(m_spare, std::nullopt));
    if (!m_launcher)
        return;
    // Waiting for the launcher ensures no startHost call is still running on it; m_shutDown, set
    // above, makes takeSpare release the spare that was posted back.
    m_launcher->quit();
    m_launcher->wait();
    delete std::exchange(m_launcherContext, nullptr);
    delete std::exchange(m_launcher, nullptr);
    // A spare started before the launcher ended is on its way here: taken
    // now, and released.
    QCoreApplication::sendPostedEvents(&m_context, QEvent::MetaCall);
}

std::unique_ptr<PlaybackServicePlayer> PlaybackServiceQtPlayer::Factory::makePlayer(const QUrl &url, ItemKind)
{
    // Without a spare, the thread is started here on the calling thread, which is the wait on the
    // loader lock that the launcher otherwise takes on.
    const QtMediaPlayerHost host
        = m_spare ? *std::exchange(m_spare, std::nullopt) : startHost(hasAudioOutput());
    std::unique_ptr<PlaybackServicePlayer> player(new PlaybackServiceQtPlayer(host, url));
    // The next item's player is made ready a moment later, out of the way of
    // this item's start.
    if (!m_spareScheduled) {
        m_spareScheduled = true;
        QTimer::singleShot(spareDelay, &m_context, [this] {
            m_spareScheduled = false;
            prepareSpare();
        });
    }
    return player;
}

void PlaybackServiceQtPlayer::Factory::prepareSpare()
{
    // Keeps at most one spare ready or in preparation at a time, and makes none after shutDown or
    // once the launcher is gone.
    if (m_spare || m_sparePreparing || m_shutDown || !m_launcherContext)
        return;
    m_sparePreparing = true;
    const bool withAudio = hasAudioOutput();
    // The thread calling prepareSpare becomes the owner of the spare's QThread object, so its
    // finished-to-deleteLater connection and any later release are handled from here.
    QThread *mainThread = QThread::currentThread();
    QObject *context = &m_context;
    QMetaObject::invokeMethod(
        m_launcherContext,
        [this, context, mainThread, withAudio] {
            const QtMediaPlayerHost host = startHost(withAudio);
            // Only the QThread object is moved; the worker already lives on the player thread.
            host.thread->moveToThread(mainThread);
            // Handed back through m_context, so takeSpare runs on the factory's thread and not on
            // the launcher.
            QMetaObject::invokeMethod(context, [this, host] { takeSpare(host); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void PlaybackServiceQtPlayer::Factory::takeSpare(const QtMediaPlayerHost &host)
{
    // A host that arrives while a spare already exists, or after shutDown, is released at once
    // instead of being kept.
    m_sparePreparing = false;
    if (m_spare || m_shutDown)
        releaseHost(host);
    else
        m_spare = host;
}

void PlaybackServiceQtPlayer::pinGStreamerBackend()
{
    // A QT_MEDIA_BACKEND value that is already set, whatever it is, is left untouched.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
}

bool PlaybackServiceQtPlayer::waitForReleasedPlayers(int msecs)
{
    ReleasedPlayers &players = releasedPlayers();
    // One deadline covers every wait, so repeated wakeups never extend the total beyond `msecs`;
    // on a timeout the result is whether the count reached 0 anyway.
    QDeadlineTimer deadline(msecs);
    QMutexLocker lock(&players.mutex);
    while (players.running > 0) {
        if (!players.allDone.wait(&players.mutex, deadline))
            return players.running == 0;
    }
    return true;
}

// ---- player ----

PlaybackServiceQtPlayer::PlaybackServiceQtPlayer(const QUrl &url, QObject *parent)
    : PlaybackServiceQtPlayer(startHost(hasAudioOutput()), url, parent)
{
}

PlaybackServiceQtPlayer::PlaybackServiceQtPlayer(const QtMediaPlayerHost &host, const QUrl &url, QObject *parent)
    : PlaybackServicePlayer(parent), m_host(host)
{
    // The worker lives on another thread, so these automatic connections deliver its signals
    // queued on this object's thread.
    QtMediaPlayerWorker *worker = m_host.worker;
    connect(worker, &QtMediaPlayerWorker::snapshot, this, &PlaybackServiceQtPlayer::applySnapshot);
    connect(worker, &QtMediaPlayerWorker::frameDecoded, this, &PlaybackServiceQtPlayer::handleFrame);
    connect(worker, &QtMediaPlayerWorker::seekDone, this, &PlaybackServiceQtPlayer::handleSeekDone);
    // Queued after prepare, which startHost posted first, so a host made just now still gets its
    // Qt objects before the source.
    post([url](QtMediaPlayerWorker &worker) { worker.open(url); });

    // The watch only runs between play() and pause(), the end of the item, or a failure.
    m_progressWatch.setInterval(progressWatchIntervalMs);
    connect(&m_progressWatch, &QTimer::timeout, this, &PlaybackServiceQtPlayer::updateTimeControlStatus);
}

PlaybackServiceQtPlayer::~PlaybackServiceQtPlayer()
{
    m_progressWatch.stop();
    // Cut before the release, so no later snapshot or frame of this worker reaches this object
    // while it is being destroyed.
    disconnect(m_host.worker, nullptr, this, nullptr);
    releaseHost(m_host);
}

void PlaybackServiceQtPlayer::post(std::function<void(QtMediaPlayerWorker &)> command)
{
    QtMediaPlayerWorker *worker = m_host.worker;
    QMetaObject::invokeMethod(
        worker, [worker, command = std::move(command)] { command(*worker); }, Qt::QueuedConnection);
}

double PlaybackServiceQtPlayer::currentTime() const
{
    // The result is clamped at 0: with origin 1400 ms and a raw position of 3900 ms it gives 2.5
    // s; before the item is ready, the origin counts as 0.
    return std::max<qint64>(0, m_rawPosition - m_origin.value_or(0)) / 1000.0;
}

double PlaybackServiceQtPlayer::itemDuration() const
{
    // Qt's 0 (or any value that is not positive) becomes +infinity.
    if (m_rawDuration > 0)
        return m_rawDuration / 1000.0;
    return std::numeric_limits<double>::infinity();
}

QList<PlaybackServicePlayer::TimeRange> PlaybackServiceQtPlayer::loadedTimeRanges() const
{
    if (m_bufferedEnd < 0)
        return {};
    // Uses the same origin as currentTime: a raw range from 1400 to 6400 ms with origin 1400 gives
    // start 0 and duration 5 s.
    const double start = std::max<qint64>(0, m_bufferedStart - m_origin.value_or(0)) / 1000.0;
    const double end = std::max<qint64>(0, m_bufferedEnd - m_origin.value_or(0)) / 1000.0;
    return {TimeRange{start, std::max(0.0, end - start)}};
}

bool PlaybackServiceQtPlayer::hasLoadedData() const
{
    // Being ready counts as loaded data by itself, even with no buffer report and no frame.
    return m_bufferedEnd >= 0 || m_bufferProgress > 0 || m_frameCount > 0
        || m_itemStatus == ItemStatus::readyToPlay;
}

void PlaybackServiceQtPlayer::play()
{
    // Only a play() that follows a pause resets the progress tracking, so after a resume the
    // status waits for a fresh advance before it reads playing.
    if (!m_wantsToPlay) {
        m_wantsToPlay = true;
        m_advancedSincePlay = false;
        m_progressWatch.start();
    }
    post([](QtMediaPlayerWorker &worker) { worker.play(); });
    // Re-evaluated at once: pause() makes the status paused right away, while play() usually shows
    // waiting until a snapshot reports an advance.
    updateTimeControlStatus();
}

void PlaybackServiceQtPlayer::pause()
{
    m_wantsToPlay = false;
    m_progressWatch.stop();
    post([](QtMediaPlayerWorker &worker) { worker.pause(); });
    updateTimeControlStatus();
}

void PlaybackServiceQtPlayer::setRate(float rate)
{
    post([rate](QtMediaPlayerWorker &worker) { worker.setRate(rate); });
}

void PlaybackServiceQtPlayer::setVolume(float volume)
{
    m_volume = volume;
    post([volume](QtMediaPlayerWorker &worker) { worker.setVolume(volume); });
}

void PlaybackServiceQtPlayer::seek(double seconds, double, double, std::function<void(bool)> completion)
{
    // An infinite or NaN target, such as a live item's duration, is rejected at once with
    // completion(false) and never reaches the worker.
    if (!std::isfinite(seconds)) {
        if (completion)
            completion(false);
        return;
    }
    // Ids start at 1 and only increase, so a completion can always be matched to its own seek.
    const int id = ++m_nextSeekId;
    if (completion)
        m_seekCompletions.insert(id, std::move(completion));
    // Early seeks are kept in order and posted, in that order, once the item is ready and its
    // origin is known.
    if (m_itemStatus != ItemStatus::readyToPlay) {
        // Positions count from where the item starts, known once it is
        // ready; a seek asked for earlier waits for that.
        m_pendingSeeks.append({id, seconds});
        return;
    }
    // With seconds 10 and origin 1400 ms, the worker seeks to the raw position 11400 ms.
    const qint64 target = qint64(std::llround(seconds * 1000.0)) + m_origin.value_or(0);
    post([target, id](QtMediaPlayerWorker &worker) { worker.seek(target, id); });
}

void PlaybackServiceQtPlayer::setVideoSink(QVideoSink *sink)
{
    if (m_sink == sink)
        return;
    m_sink = sink;
    // A sink given after frames have arrived shows the last frame at once, without waiting for the
    // next one.
    if (m_sink && m_lastFrame.isValid())
        m_sink->setVideoFrame(m_lastFrame);
}

void PlaybackServiceQtPlayer::applySnapshot(int mediaStatus, int playbackState, qint64 position, qint64 duration,
                                            float bufferProgress, qint64 bufferedStart, qint64 bufferedEnd,
                                            bool failed)
{
    // The state before this snapshot is recorded so that the change notifications at the end fire
    // only on a real change.
    const bool hadData = hasLoadedData();
    const qint64 previousBufferedEnd = m_bufferedEnd;
    const bool advanced = position != m_rawPosition;

    m_mediaStatus = QMediaPlayer::MediaStatus(mediaStatus);
    m_playbackState = QMediaPlayer::PlaybackState(playbackState);
    m_rawPosition = position;
    m_rawDuration = duration;
    m_bufferProgress = bufferProgress;
    m_bufferedStart = bufferedStart;
    m_bufferedEnd = bufferedEnd;

    // Only advances while play is wanted and Qt reports playing count, so a seek that moves the
    // position while paused never counts as progress.
    if (advanced && m_wantsToPlay && m_playbackState == QMediaPlayer::PlayingState) {
        m_advancedSincePlay = true;
        m_sinceAdvance.start();
    }

    // Failure can come before or after readiness; the ready branch below requires unknown, so a
    // failed item never becomes ready again.
    if (failed || m_mediaStatus == QMediaPlayer::InvalidMedia) {
        m_wantsToPlay = false;
        m_progressWatch.stop();
        setItemStatus(ItemStatus::failed);
    } else if (m_itemStatus == ItemStatus::unknown
               && (m_mediaStatus == QMediaPlayer::LoadedMedia || m_mediaStatus == QMediaPlayer::EndOfMedia
                   || (m_frameCount > 0 && m_mediaStatus == QMediaPlayer::BufferedMedia))) {
        // The raw position at readiness becomes the origin of every later position, buffered range
        // and seek of this item.
        m_origin = position;
        setItemStatus(ItemStatus::readyToPlay);
        const QList<PendingSeek> pending = std::exchange(m_pendingSeeks, {});
        for (const PendingSeek &seek : pending) {
            const qint64 target = qint64(std::llround(seek.seconds * 1000.0)) + *m_origin;
            const int id = seek.id;
            post([target, id](QtMediaPlayerWorker &worker) { worker.seek(target, id); });
        }
    }

    // The end is reported at most once per player, since m_endReported is never reset, and only
    // while play is wanted.
    if (m_mediaStatus == QMediaPlayer::EndOfMedia && m_itemStatus == ItemStatus::readyToPlay && !m_endReported
        && m_wantsToPlay) {
        m_endReported = true;
        m_wantsToPlay = false;
        m_progressWatch.stop();
        updateTimeControlStatus();
        emit didPlayToEndTime();
    }

    // Fires when the loaded state first turns on or when the buffered end moves.
    if (hadData != hasLoadedData() || previousBufferedEnd != m_bufferedEnd)
        emit loadedTimeRangesChanged();
    updateTimeControlStatus();
}

void PlaybackServiceQtPlayer::handleFrame(const QVideoFrame &frame)
{
    if (!frame.isValid())
        return;
    const bool hadData = hasLoadedData();
    // firstFrameDecoded fires once, when the count first reaches 1.
    ++m_frameCount;
    m_lastFrame = frame;
    if (m_sink)
        m_sink->setVideoFrame(frame);
    if (m_frameCount == 1)
        emit firstFrameDecoded();
    // Tells listeners when this frame is what first makes data count as loaded.
    if (!hadData)
        emit loadedTimeRangesChanged();
}

void PlaybackServiceQtPlayer::handleSeekDone(int id, bool finished)
{
    // take() removes the completion, so it runs once; a seek sent without a completion finds
    // nothing and is ignored.
    if (auto completion = m_seekCompletions.take(id))
        completion(finished);
}

void PlaybackServiceQtPlayer::updateTimeControlStatus()
{
    // Wanting to play without meeting every condition below means waiting.
    TimeControlStatus next = TimeControlStatus::waitingToPlayAtSpecifiedRate;
    if (!m_wantsToPlay || m_itemStatus == ItemStatus::failed) {
        next = TimeControlStatus::paused;
    } else if (m_playbackState == QMediaPlayer::PlayingState && m_advancedSincePlay
               && m_sinceAdvance.isValid() && m_sinceAdvance.elapsed() <= progressTimeoutMs
               && m_mediaStatus != QMediaPlayer::StalledMedia && m_mediaStatus != QMediaPlayer::LoadingMedia) {
        next = TimeControlStatus::playing;
    }
    if (next == m_timeControlStatus)
        return;
    // Only a move from playing to waiting counts as a stall; playing to paused, after pause(), the
    // end of the item or a failure, does not.
    const bool stalled = m_timeControlStatus == TimeControlStatus::playing
        && next == TimeControlStatus::waitingToPlayAtSpecifiedRate;
    m_timeControlStatus = next;
    emit timeControlStatusChanged();
    if (stalled)
        emit playbackStalled();
}

void PlaybackServiceQtPlayer::setItemStatus(ItemStatus status)
{
    if (m_itemStatus == status)
        return;
    m_itemStatus = status;
    emit itemStatusChanged();
}

#include "PlaybackServiceQtPlayer.moc"
