#pragma once

#include "app/playback/platform/PlaybackServicePlayer.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QVideoFrame>

class QThread;
class QtMediaPlayerWorker;

// A player thread and the worker on it that owns the Qt objects.
struct QtMediaPlayerHost
{
    QThread *thread = nullptr;
    QtMediaPlayerWorker *worker = nullptr;
};

// The platform-player engine's player on Qt Multimedia (GStreamer back
// end). Each item gets its own QMediaPlayer, QAudioOutput and QVideoSink on
// a thread of its own: Qt 6.4's GStreamer player blocks the thread that
// stops, re-sources or destroys it for 0.3-1 s, which must never be the
// main thread. This object, on the main thread, mirrors the player's state
// and forwards decoded frames to the engine's video sink.
//
// How Qt's reports become the engine's terms:
// - ready to play: the first time Qt reports the media loaded (the player
//   is paused at once so that it prerolls and shows its first frame); a Qt
//   error or invalid media before or after that: failed.
// - time control: paused until told to play; after play(), playing while
//   the position advances (an advance within the last second), waiting
//   while it does not or while Qt reports loading or stalled media; a move
//   from playing to waiting also posts the stall notification.
// - positions: Qt gives MPEG-TS and HLS positions as raw stream timestamps
//   (a TS may start at 1.4 s); positions and seeks are taken relative to
//   the position at which the item became ready, so an item starts at 0.
// - duration: Qt's 0 (unknown, or a live stream) is indefinite (+inf).
// - loaded time ranges: Qt's buffered ranges (GStreamer reports none in
//   Qt 6.4, so bufferedTime stays 0); data counts as loaded once Qt
//   reports buffer progress or a frame has been decoded.
// - seek tolerances, a forward buffer length, a resolution cap, playing
//   over the network while paused, external playback, "wait to minimise
//   stalling" and "do nothing at the end": Qt Multimedia has no such
//   controls; they are not applied.
class PlaybackServiceQtPlayer final : public PlaybackServicePlayer
{
    Q_OBJECT

public:
    class Factory final : public PlaybackServicePlayerFactory
    {
    public:
        // Pins Qt Multimedia to GStreamer (unless QT_MEDIA_BACKEND is set)
        // and starts Qt Multimedia on the calling (main) thread. It keeps one
        // player made in advance, so a zap only has to give it a source.
        Factory();
        ~Factory() override;
        std::unique_ptr<PlaybackServicePlayer> makePlayer(const QUrl &url, ItemKind kind) override;
        // Releases the player made in advance and makes no more (program exit).
        void shutDown();

    private:
        void prepareSpare();
        void takeSpare(const QtMediaPlayerHost &host);

        std::optional<QtMediaPlayerHost> m_spare;
        bool m_spareScheduled = false;
        // A spare player is being started on the launcher thread.
        bool m_sparePreparing = false;
        bool m_shutDown = false;
        QObject m_context;
        // Starts the spare players' threads: starting a thread waits on the
        // C library's loader lock, which GStreamer's threads hold for long
        // stretches while they load plugins; the main thread never waits
        // there for a player made in advance.
        QThread *m_launcher = nullptr;
        QObject *m_launcherContext = nullptr;
    };

    // A player of its own (without the factory's player made in advance).
    explicit PlaybackServiceQtPlayer(const QUrl &url, QObject *parent = nullptr);
    // Hands the Qt player to its thread for release; returns at once.
    ~PlaybackServiceQtPlayer() override;

    // Sets QT_MEDIA_BACKEND to "gstreamer" unless it is set; must run before
    // Qt Multimedia is first used.
    static void pinGStreamerBackend();
    // Waits until every released player has finished shutting down (tests,
    // benchmarks, program exit). False when `msecs` passed first.
    static bool waitForReleasedPlayers(int msecs);

    ItemStatus itemStatus() const override { return m_itemStatus; }
    TimeControlStatus timeControlStatus() const override { return m_timeControlStatus; }
    double currentTime() const override;
    double itemDuration() const override;
    QList<TimeRange> loadedTimeRanges() const override;
    bool hasLoadedData() const override;

    void play() override;
    void pause() override;
    void setRate(float rate) override;
    float volume() const override { return m_volume; }
    void setVolume(float volume) override;
    void seek(double seconds, double toleranceBefore, double toleranceAfter,
              std::function<void(bool finished)> completion = {}) override;
    void setVideoSink(QVideoSink *sink) override;

    // Decoded frames so far (tests, benchmarks).
    int frameCount() const { return m_frameCount; }

signals:
    void firstFrameDecoded();

private:
    PlaybackServiceQtPlayer(const QtMediaPlayerHost &host, const QUrl &url, QObject *parent = nullptr);

    void applySnapshot(int mediaStatus, int playbackState, qint64 position, qint64 duration, float bufferProgress,
                       qint64 bufferedStart, qint64 bufferedEnd, bool failed);
    void handleFrame(const QVideoFrame &frame);
    void handleSeekDone(int id, bool finished);
    void updateTimeControlStatus();
    void setItemStatus(ItemStatus status);
    void post(std::function<void(QtMediaPlayerWorker &)> command);

    QtMediaPlayerHost m_host;

    QMediaPlayer::MediaStatus m_mediaStatus = QMediaPlayer::NoMedia;
    QMediaPlayer::PlaybackState m_playbackState = QMediaPlayer::StoppedState;
    qint64 m_rawPosition = 0;
    qint64 m_rawDuration = 0;
    float m_bufferProgress = 0;
    qint64 m_bufferedStart = -1;
    qint64 m_bufferedEnd = -1;
    std::optional<qint64> m_origin; // raw position when the item became ready
    bool m_endReported = false;

    ItemStatus m_itemStatus = ItemStatus::unknown;
    TimeControlStatus m_timeControlStatus = TimeControlStatus::paused;
    bool m_wantsToPlay = false;
    bool m_advancedSincePlay = false;
    QElapsedTimer m_sinceAdvance;
    QTimer m_progressWatch;

    float m_volume = 1.0f;
    int m_frameCount = 0;
    QPointer<QVideoSink> m_sink;
    // The last decoded frame: a sink given later (a surface made after the
    // first frame, or made anew) shows it at once, also while paused.
    QVideoFrame m_lastFrame;
    int m_nextSeekId = 0;
    QHash<int, std::function<void(bool)>> m_seekCompletions;
    struct PendingSeek
    {
        int id = 0;
        double seconds = 0;
    };
    QList<PendingSeek> m_pendingSeeks;
};
