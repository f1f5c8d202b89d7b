#pragma once

#include "app/playback/PlaybackClock.h"
#include "app/playback/PlaybackStallDetector.h"
#include "shared/model/PlaybackEngine.h"
#include "shared/model/PlaybackError.h"
#include "shared/model/PlaybackRequest.h"
#include "shared/model/PlayerKind.h"
#include "shared/persistence/AppSettings.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class Analytics;
class WatchMilestoneTracker;

// The one entry through which the player screens play a stream. For a
// request it orders the three engines (by content kind, the address's
// extension, the engine setting and the engine that last started the same
// request id), starts the first, polls it every 0.2 s against a start limit
// that depends on the engine and the content kind, and falls back to the
// next engine with a status text when the start is not confirmed in time.
// While a stream plays it feeds the watch milestones every 2 s, and it
// watches an engine that tells its requested pauses apart for a stall: a
// stream that stops moving is reopened (a live channel reconnects, a film or
// episode reopens at its last position) with the stall text shown, on the
// same engine first and then on the others, as a failed start falls back;
// an engine that reports the reopened stream failed is left at once. A
// stream reopened three times without playing on steadily in between, or
// that no engine brings back, ends in the failed state, which retry()
// leaves by playing the request again from where it stopped.
// It reports "playback_start", "engine_fallback" and "playback_failed".
//
// Main thread only. Both loops run on the injected clock; every operation
// returns without waiting for the stream.
class PlaybackCoordinator : public QObject
{
    Q_OBJECT
    // Raw value of the engine being started or playing; empty for none.
    Q_PROPERTY(QString activeKind READ activeKindRaw NOTIFY activeKindChanged)
    // "idle", "loading", "playing" or "failed".
    Q_PROPERTY(QString stateName READ stateName NOTIFY stateChanged)
    // Raw value of the engine of a loading or playing state; empty otherwise.
    Q_PROPERTY(QString stateEngine READ stateEngine NOTIFY stateChanged)
    // Attempt number of a loading state (1 for the first engine); 0 otherwise.
    Q_PROPERTY(int attempt READ attempt NOTIFY stateChanged)
    // The failure text of a failed state; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool fallbackInProgress READ fallbackInProgress NOTIFY fallbackInProgressChanged)
    // The last fallback text; empty for none.
    Q_PROPERTY(QString fallbackReason READ fallbackReasonText NOTIFY fallbackReasonChanged)

public:
    // Progress of the current request.
    class CoordinatorState
    {
    public:
        enum class Kind { loading, playing, failed, idle };

        static CoordinatorState loading(PlayerKind engine, int attempt);
        static CoordinatorState playing(PlayerKind engine);
        static CoordinatorState failed(std::optional<PlaybackError> lastError);
        static CoordinatorState idle() { return CoordinatorState(Kind::idle); }

        Kind kind() const { return m_kind; }
        // The engine of loading and playing.
        std::optional<PlayerKind> engine() const { return m_engine; }
        // The attempt number of loading (from 1); 0 otherwise.
        int attempt() const { return m_attempt; }
        // The error of failed.
        const std::optional<PlaybackError> &lastError() const { return m_lastError; }

        // "loading(vlc, 2)", "playing(mpv)", "failed(…)", "idle".
        QString description() const;

        friend bool operator==(const CoordinatorState &a, const CoordinatorState &b)
        {
            return a.m_kind == b.m_kind && a.m_engine == b.m_engine && a.m_attempt == b.m_attempt
                && a.m_lastError == b.m_lastError;
        }

    private:
        explicit CoordinatorState(Kind kind) : m_kind(kind) {}
        Kind m_kind;
        std::optional<PlayerKind> m_engine;
        int m_attempt = 0;
        std::optional<PlaybackError> m_lastError;
    };

    // The engines the coordinator drives, held for its whole life (not owned).
    struct Engines
    {
        PlaybackEngine *avplayer = nullptr;
        PlaybackEngine *vlc = nullptr;
        PlaybackEngine *mpv = nullptr;
    };

    // Makes (or finds) an engine; called at most once, when the coordinator
    // first needs that engine. The engine outlives the coordinator.
    using EngineFactory = std::function<PlaybackEngine *()>;
    // An engine is set up only once a request needs it: starting libvlc,
    // libmpv or the platform player costs time and memory that a program
    // showing its login screen should not spend.
    struct EngineFactories
    {
        EngineFactory avplayer;
        EngineFactory vlc;
        EngineFactory mpv;
    };

    // Reads the stored settings afresh at each decision that needs them.
    using SettingsSource = std::function<AppSettings()>;

    // The texts are the interface language's, read when they are published
    // (English: "No engine could play this stream" and so on).
    // The text published in `failed`.
    static QString noEngineMessage();
    // The status text while a stalled stream is reopened.
    static QString stallMessage();
    // The text published in `failed` when a stopped stream cannot be
    // brought back.
    static QString stallFailedMessage();
    // How often a stopped stream is reopened before it counts as failed,
    // unless it plays on for steadyPlay in between.
    static constexpr int maxStallReopens = 3;
    static constexpr PlaybackClock::Duration steadyPlay { 30000 };
    // A playing stream that has not moved for this long is reopened.
    static constexpr PlaybackClock::Duration stallLimit { 4000 };

    // The coordinator of the running program, made on first use and never
    // released. Its platform engine is PlaybackService::shared(); the libvlc
    // and libmpv engines come from the factories handed to
    // setSharedEngineFactory(); a kind without one gets a stand-in that never
    // starts (its attempts run out their limit and fall back). No engine is
    // made before a request needs it. Settings come from
    // StorageService::shared(), events go to Analytics::shared().
    static PlaybackCoordinator &shared();
    // Installs how the shared coordinator makes its engine of `kind`. Only
    // effective before that engine is first needed.
    static void setSharedEngineFactory(PlayerKind kind, EngineFactory factory);
    // Registers the playback types for QML under "ZumliTV.Playback" 1.0:
    // the singletons PlaybackCoordinator and PlaybackService (the shared
    // instances, made when QML first uses them) and the creatable
    // StatusToastModel, PlaybackFailureModel and EngineBadgeModel.
    static void registerQmlTypes();

    // Every engine must be set (and counts as made); the clock and analytics
    // outlive the coordinator.
    PlaybackCoordinator(Engines engines, SettingsSource settings, Analytics &analytics,
                        PlaybackClock &clock = PlaybackClock::system(), QObject *parent = nullptr);
    // Every factory must be set; each runs when its engine is first needed.
    PlaybackCoordinator(EngineFactories factories, SettingsSource settings, Analytics &analytics,
                        PlaybackClock &clock = PlaybackClock::system(), QObject *parent = nullptr);
    ~PlaybackCoordinator() override;

    // Replaces whatever runs with `request` and starts the attempts (after
    // this call returns). The screens pass no preferred engine.
    void play(const PlaybackRequest &request, std::optional<PlayerKind> preferred = std::nullopt);
    // Cancels the request's work, stops all three engines and returns to idle.
    Q_INVOKABLE void stop();
    // After a failure: plays the current request again, a film or episode
    // from where it stopped, in the engine order the request was first
    // played in (an engine that only took over a reopened stream does not
    // lead). Nothing in any other state.
    Q_INVOKABLE void retry();

    // Where a film or episode stood when it stopped for good, and its
    // length: the last place it was seen playing (or where a reopen or a
    // retry was to take it on), kept through the failure so that the time
    // line still shows it and a closing screen saves it.
    struct StoppedProgress
    {
        double position = 0;
        double duration = 0;
    };
    // Set in the failed state of a film or episode that had a place to
    // play on from; none otherwise.
    std::optional<StoppedProgress> stoppedProgress() const;

    // The engine of activeKind; none while activeKind is none. Names the
    // engine being tried as soon as its attempt begins.
    PlaybackEngine *activeEngine() const;
    std::optional<PlayerKind> activeKind() const { return m_activeKind; }
    const CoordinatorState &state() const { return m_state; }
    bool fallbackInProgress() const { return m_fallbackInProgress; }
    const std::optional<QString> &fallbackReason() const { return m_fallbackReason; }
    const std::optional<PlaybackRequest> &currentRequest() const { return m_currentRequest; }
    // A request is under way and no engine plays it yet: between the request
    // and its first attempt (no engine named, the state still that of the
    // previous request) and while its attempts run. An engine may report
    // neither playing nor buffering meanwhile (libvlc's first second).
    bool isStarting() const;

    // The engines, made when first asked for.
    PlaybackEngine &avPlayerService() const { return engine(PlayerKind::avplayer); }
    PlaybackEngine &vlcService() const { return engine(PlayerKind::vlc); }
    PlaybackEngine &mpvService() const { return engine(PlayerKind::mpv); }
    PlaybackEngine &engine(PlayerKind kind) const;
    // Whether the engine of `kind` has been made.
    bool hasEngine(PlayerKind kind) const;

    // The engine that last started `requestId` in this process, if any.
    std::optional<PlayerKind> rememberedEngine(const QString &requestId) const;

    // ---- the decision rules, also used by tests ----
    // Start limit of `engine` for `content`.
    static PlaybackClock::Duration startLimit(ContentKind content, PlayerKind engine);
    // Stretches every start limit by `factor` (at least 1). Tests that play
    // real media on a busy machine give each engine more time to start, so
    // the engine they check is the one that plays, not the next in line.
    void setStartLimitFactor(int factor);
    // Engine order for a request before settings and memory.
    static QList<PlayerKind> defaultOrder(const PlaybackRequest &request);
    // The name of an engine in texts the user reads ("Qt Multimedia", "VLC",
    // "MPV"); usage events use displayName() of the model.
    static QString userFacingName(PlayerKind kind);
    // "<A> couldn't play this stream — trying <B>…".
    static QString fallbackText(PlayerKind from, PlayerKind to);

    // QML forms of the published values.
    QString activeKindRaw() const;
    QString stateName() const;
    QString stateEngine() const;
    int attempt() const { return m_state.attempt(); }
    QString errorMessage() const;
    QString fallbackReasonText() const { return m_fallbackReason.value_or(QString()); }

signals:
    void activeKindChanged();
    void stateChanged();
    void fallbackInProgressChanged();
    void fallbackReasonChanged();
    void currentRequestChanged();

private:
    struct Attempt;

    QList<PlayerKind> baseOrder(const PlaybackRequest &request) const;
    QList<PlayerKind> applyFallbackFilter(QList<PlayerKind> order, const PlaybackRequest &request) const;
    void stopAllEngines();
    void stopAllEnginesExcept(PlayerKind kept);

    void start(const PlaybackRequest &request, QList<PlayerKind> order);
    void runAttempt(std::shared_ptr<Attempt> attempt);
    void pollStart(std::shared_ptr<Attempt> attempt);
    void finishAttempt(std::shared_ptr<Attempt> attempt, bool confirmed);
    void markPlaying(PlayerKind engine, const PlaybackRequest &request, bool reopened);
    void markFailed(PlayerKind lastEngine, const PlaybackRequest &request, const QString &message);
    // The engine of `kind` says the stream it was last given failed.
    bool reportsLoadFailure(PlayerKind kind) const;

    void startStallWatch();
    void stallTick(quint64 generation);
    void recoverFromStall();
    void cancelStallWatch();

    void startMilestoneTracking(const PlaybackRequest &request);
    void milestoneTick(quint64 generation);

    void cancelLoad();
    void cancelMilestones();

    void setActiveKind(std::optional<PlayerKind> kind);
    void setState(const CoordinatorState &state);
    void setFallbackInProgress(bool value);
    void setFallbackReason(const std::optional<QString> &reason);
    void setCurrentRequest(const std::optional<PlaybackRequest> &request);

    // Indexed by PlayerKind; an engine is made on first use.
    std::array<EngineFactory, 3> m_factories;
    mutable std::array<PlaybackEngine *, 3> m_engines{};
    SettingsSource m_settings;
    Analytics &m_analytics;
    PlaybackClock &m_clock;
    int m_startLimitFactor = 1;

    std::optional<PlayerKind> m_activeKind;
    CoordinatorState m_state = CoordinatorState::idle();
    bool m_fallbackInProgress = false;
    std::optional<QString> m_fallbackReason;
    std::optional<PlaybackRequest> m_currentRequest;

    QHash<QString, PlayerKind> m_streamEngineCache;
    // The engine order of the current request.
    QList<PlayerKind> m_order;

    // The attempt loop and the milestone loop: a generation number that
    // cancellation moves on (a resumed step of an older loop sees it and
    // ends) and the pending timer of each.
    quint64 m_loadGeneration = 0;
    ScheduledCall m_loadCall;
    quint64 m_milestoneGeneration = 0;
    ScheduledCall m_milestoneCall;
    std::unique_ptr<WatchMilestoneTracker> m_milestoneTracker;
    // The stall watch of a playing stream: armed once the stream is seen
    // playing past its start.
    PlaybackStallDetector m_stallDetector;
    bool m_stallWatchArmed = false;
    // When the watch was armed last; reopens since the stream last played
    // on steadily; where a failed film or episode is played again from.
    PlaybackClock::Duration m_armedAt { 0 };
    int m_stallReopens = 0;
    std::optional<double> m_resumePosition;
    // Where the playing film or episode was started (a reopened one where
    // it stopped) and whether it has been seen there yet: an engine plays
    // from 0 until its seek lands, and a time it tells before then is no
    // place to reopen at.
    std::optional<double> m_startTarget;
    bool m_startReached = true;
    // The last place the film or episode was seen playing at (past its
    // start) and the last length its engine told, for this request.
    std::optional<double> m_lastSeenPosition;
    double m_lastDuration = 0;
    quint64 m_stallGeneration = 0;
    ScheduledCall m_stallCall;
};
