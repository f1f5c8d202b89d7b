#pragma once

#include "app/playback/PlaybackClock.h"
#include "app/playback/StartPositionHold.h"
#include "app/playback/platform/PlaybackServicePlayer.h"
#include "app/playback/PlaybackLoadFailureReporting.h"
#include "app/playback/PlaybackPauseReporting.h"
#include "shared/model/PlaybackEngine.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVideoSink>

#include <memory>
#include <optional>

// The platform-player engine ("avplayer", shown as "Qt Multimedia"): plays a
// stream through one PlaybackServicePlayer per item (Qt Multimedia on its
// GStreamer back end in the program). It starts live channels after a short
// delay with a jump towards the live edge, starts films and episodes as soon
// as they are ready, keeps a steady playing/buffering signal and recovers
// from stalls in three timed steps (3 s nudge, 8 s reload, 15 s give up).
// It reports no errors: the coordinator's start limit decides.
//
// It reads no settings. What the platform player of the original design
// offered and Qt Multimedia does not is left out: a forward buffer of
// 60 s, the 3840 x 2160 resolution cap, playing over the network while
// paused, external playback, the "wait to minimise stalling" switch and
// the "do nothing at the end" action (see PlaybackServiceQtPlayer).
//
// Main thread only; every published value changes there.
class PlaybackService : public QObject,
                        public PlaybackEngine,
                        public PlaybackPauseReporting,
                        public PlaybackLoadFailureReporting
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY isBufferingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(double bufferedTime READ bufferedTime NOTIFY bufferedTimeChanged)
    Q_PROPERTY(float playbackRate READ playbackRate NOTIFY playbackRateChanged)
    Q_PROPERTY(bool hasItem READ hasItem NOTIFY currentItemChanged)
    // Where the picture goes: a VideoOutput's videoSink. Kept across items.
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    struct PlaybackItem
    {
        enum class ItemType { channel, movie, episode };

        QString id;
        QString title;
        QString streamURL;
        ItemType itemType = ItemType::channel;

        friend bool operator==(const PlaybackItem &, const PlaybackItem &) = default;
    };

    // The engine of the running program (Qt Multimedia players), made on
    // first use and never released.
    static PlaybackService &shared();
    // The shared engine when it has been made; asking makes none.
    static PlaybackService *sharedIfMade();

    explicit PlaybackService(std::shared_ptr<PlaybackServicePlayerFactory> factory,
                             PlaybackClock &clock = PlaybackClock::system(), QObject *parent = nullptr);
    ~PlaybackService() override;

    // Stops whatever plays and prepares `item`; playback begins when the
    // item is ready.
    void play(const PlaybackItem &item);

    void scheduleStallRecovery();
    void cancelStallRecovery();

    const std::optional<PlaybackItem> &currentItem() const { return m_currentItem; }
    bool hasItem() const { return m_currentItem.has_value(); }
    // The player of the current item; none when stopped or the address did
    // not parse.
    PlaybackServicePlayer *player() const { return m_player.get(); }
    double bufferedTime() const { return m_bufferedTime; }
    bool hasStartedPlaying() const { return m_hasStartedPlaying; }

    QVideoSink *videoSink() const { return m_videoSink; }
    void setVideoSink(QVideoSink *sink);

    // ---- PlaybackEngine ----
    PlayerKind kind() const override { return PlayerKind::avplayer; }
    bool isPlaying() const override { return m_isPlaying; }
    bool isBuffering() const override { return m_isBuffering; }
    double currentTime() const override { return m_currentTime; }
    double duration() const override { return m_duration; }
    float playbackRate() const override { return m_playbackRate; }
    float volume() const override;
    void load(const PlaybackRequest &request) override;
    Q_INVOKABLE void pause() override;
    // Resumes; after the item's end, plays it again from its beginning.
    Q_INVOKABLE void play() override;
    // ---- PlaybackPauseReporting ----
    bool isPausedOnRequest() const override { return m_pausedOnRequest; }
    // ---- PlaybackLoadFailureReporting ----
    // The start position could not be reached: the player only ever played
    // on from the start (a server that fails past a point).
    bool hasFailedToLoad() const override { return m_startUnreachable; }
    bool cannotReachStart() const override { return m_startUnreachable; }
    Q_INVOKABLE void stop() override;
    Q_INVOKABLE void seek(double position) override;
    Q_INVOKABLE void setVolume(float volume) override;
    Q_INVOKABLE void setRate(float rate) override;

signals:
    void currentItemChanged();
    void isPlayingChanged();
    void isBufferingChanged();
    void currentTimeChanged();
    void durationChanged();
    void bufferedTimeChanged();
    void playbackRateChanged();
    void videoSinkChanged();

private:
    void scheduleTimeObserver();
    void handleReadiness();
    void runLiveStart(int attempts, quint64 session);
    void startPlaying();
    void handleTime();
    void handleLoadedTimeRanges();
    void handleTimeControlStatus();
    void handleStall();
    void handleEnd();
    void restorePositionAfterReload(double position);
    void removeNotificationObservers();
    // Runs `action` on the next turn of the clock while the current item's
    // session lasts.
    void hop(std::function<void()> action);
    ScheduledCall after(PlaybackClock::Duration delay, std::function<void()> action);

    void setCurrentItem(const std::optional<PlaybackItem> &item);
    void setIsPlaying(bool value);
    void setIsBuffering(bool value);
    void setCurrentTime(double value);
    void setDuration(double value);
    void setBufferedTime(double value);
    void setPlaybackRate(float value);

    std::shared_ptr<PlaybackServicePlayerFactory> m_factory;
    PlaybackClock &m_clock;

    std::optional<PlaybackItem> m_currentItem;
    // The current item has played to its end: play() starts it again.
    bool m_playedToEnd = false;
    // pause() and no play() since.
    bool m_pausedOnRequest = false;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_duration = 0;
    double m_bufferedTime = 0;
    float m_playbackRate = 1.0f;
    bool m_isBuffering = false;

    std::unique_ptr<PlaybackServicePlayer> m_player;
    ScheduledCall m_timeObserver;
    QMetaObject::Connection m_statusObserver;     // loaded time ranges
    QMetaObject::Connection m_itemStatusObserver; // item status
    QMetaObject::Connection m_timeControlObserver;
    QMetaObject::Connection m_endObserver;
    QMetaObject::Connection m_stallObserver;
    bool m_hasStartedPlaying = false;
    ScheduledCall m_bufferingStabilizationWorkItem;
    int m_consecutivePlayingCount = 0;
    const int m_requiredConsecutivePlayingCount = 2;
    QList<ScheduledCall> m_stallRecoveryWorkItems;
    double m_lastKnownPlaybackTime = 0;
    bool m_startUnreachable = false;
    // A start or restored position sent to the player and not yet seen.
    StartPositionHold m_startHold;

    // Moves on with every play and stop; delayed work of an older item
    // sees it and does nothing.
    quint64 m_session = 0;
    QPointer<QVideoSink> m_videoSink;
};
