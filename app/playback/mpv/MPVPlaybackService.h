#pragma once

#include "app/playback/PlaybackClock.h"
#include "app/playback/PlaybackLoadFailureReporting.h"
#include "app/playback/PlaybackPauseReporting.h"
#include "app/playback/mpv/MPVOptions.h"
#include "shared/model/PlaybackEngine.h"
#include "shared/model/PlaybackTrack.h"
#include "shared/persistence/AppSettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

struct mpv_event;
struct mpv_event_end_file;
struct mpv_handle;
struct mpv_node;
class MPVHandle;
class MPVOpenGLView;
class MPVRenderCallbackTarget;
class MPVRenderContext;
class MPVRenderSurface;

// The libmpv engine ("mpv"). A load makes a fresh libmpv handle, gives it
// the fixed option list with the cache options of the buffering level and
// the subtitle style of the settings, initialises it and observes a few
// properties. A stopped handle is kept idle, with its render context, for
// a few seconds: a load in that time (the next episode, the next channel)
// starts on it, with its per-stream choices (pause, speed, tracks) back to
// a new handle's, unless the buffering level changed. The file itself is loaded once the handle and a render
// context both exist, so a stream may be loaded before its video view is on
// screen. A start position above 10 s is sought once the file is loaded and
// checked again 0.6 s later. Every failure becomes a Turkish text in
// `error`; nothing is thrown.
//
// libmpv's events are drained on the main thread whenever libmpv signals
// new ones; no thread waits on a handle. The picture goes through a render
// surface (the Qt Quick view, or the software renderer of headless runs):
// the surface makes, draws with and frees the render context on its render
// thread, and the handle is destroyed only after its render context was
// freed. Moving the view to another window makes a new render context there
// and keeps the stream playing.
//
// Main thread only; every published value changes there.
class MPVPlaybackService : public QObject,
                           public PlaybackEngine,
                           public PlaybackLoadFailureReporting,
                           public PlaybackPauseReporting
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(float playbackRate READ playbackRate NOTIFY playbackRateChanged)
    Q_PROPERTY(float volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY isBufferingChanged)
    Q_PROPERTY(bool isMuted READ isMuted NOTIFY isMutedChanged)
    // The last failure text; empty for none.
    Q_PROPERTY(QString error READ errorMessage NOTIFY errorChanged)
    Q_PROPERTY(
        bool hasProducedPlaybackOutput READ hasProducedPlaybackOutput NOTIFY hasProducedPlaybackOutputChanged)
    // Lists of {id, index, name, language, isExternal}.
    Q_PROPERTY(QVariantList audioTracks READ audioTrackList NOTIFY audioTracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTrackList NOTIFY subtitleTracksChanged)
    Q_PROPERTY(int currentAudioTrackIndex READ currentAudioTrackIndex NOTIFY currentAudioTrackIndexChanged)
    Q_PROPERTY(
        int currentSubtitleTrackIndex READ currentSubtitleTrackIndex NOTIFY currentSubtitleTrackIndexChanged)
    // The one video view of this engine, made on first use.
    Q_PROPERTY(MPVOpenGLView *sharedVideoView READ sharedVideoView CONSTANT)

public:
    using TrackInfo = PlaybackTrack;
    // Reads the stored settings (buffering level, subtitle settings).
    using SettingsSource = std::function<AppSettings()>;
    // The name of the subtitle entry that stands for none, in the current
    // interface language.
    using TextSource = std::function<QString()>;

    // The engine of the running program (settings from StorageService, the
    // "off" name from LocalizationManager), made on first use and never
    // released.
    static MPVPlaybackService &shared();
    // The shared engine when it has been made; asking makes none.
    static MPVPlaybackService *sharedIfMade();
    // Tells the playback coordinator how to make the shared engine (it is
    // made when a request first needs it) and registers under
    // "ZumliTV.Playback" 1.0 the singleton MPVPlaybackService
    // (the shared engine) and the type MPVOpenGLView (not creatable: each
    // engine makes its own).
    static void registerQmlTypes();

    // `extraOptions` are set after the engine's own options on every handle
    // (headless runs give "ao" = "null"); the program passes none.
    MPVPlaybackService(SettingsSource settings, TextSource subtitleOffName,
        PlaybackClock &clock = PlaybackClock::system(), QList<MPVOption> extraOptions = {},
        QObject *parent = nullptr);
    ~MPVPlaybackService() override;

    // ---- PlaybackEngine ----
    PlayerKind kind() const override { return PlayerKind::mpv; }
    bool isPlaying() const override { return m_isPlaying; }
    bool isBuffering() const override { return m_isBuffering; }
    double currentTime() const override { return m_currentTime; }
    double duration() const override { return m_duration; }
    float playbackRate() const override { return m_playbackRate; }
    float volume() const override { return m_volume; }
    void load(const PlaybackRequest &request) override;
    Q_INVOKABLE void pause() override { setPaused(true); }
    // Resumes; after the item's natural end, plays it again from its
    // beginning.
    Q_INVOKABLE void play() override;
    Q_INVOKABLE void stop() override;
    Q_INVOKABLE void seek(double position) override;
    Q_INVOKABLE void setVolume(float volume) override;
    Q_INVOKABLE void setRate(float rate) override;

    // ---- PlaybackLoadFailureReporting ----
    // True when the stream given last could not be loaded at all: libmpv
    // could not start, no render context could be made for it, "loadfile"
    // failed, or the file ended (with an error or at its end) before any
    // frame was drawn and before its time moved.
    bool hasFailedToLoad() const override { return m_failedToLoad; }
    // ---- PlaybackPauseReporting ----
    bool isPausedOnRequest() const override { return m_pausedOnRequest; }

    // Starts `url` (unchanged), replacing whatever played; a start position
    // above 10 s is sought once the file has loaded.
    void load(const QString &url, std::optional<double> startPosition = std::nullopt);
    Q_INVOKABLE void setPaused(bool paused);
    // Re-reads the buffering level and the subtitle settings and applies the
    // subtitle style to a running handle at once, in place: the stream keeps
    // its position, its paused state and its tracks (external ones too). A
    // new buffering level takes effect at the next load.
    Q_INVOKABLE void reloadSettings();

    bool isMuted() const { return m_isMuted; }
    const std::optional<QString> &error() const { return m_error; }
    QString errorMessage() const { return m_error.value_or(QString()); }
    bool hasProducedPlaybackOutput() const { return m_hasProducedPlaybackOutput; }
    const QList<TrackInfo> &audioTracks() const { return m_audioTracks; }
    const QList<TrackInfo> &subtitleTracks() const { return m_subtitleTracks; }
    QVariantList audioTrackList() const;
    QVariantList subtitleTrackList() const;
    int currentAudioTrackIndex() const { return m_currentAudioTrackIndex; }
    int currentSubtitleTrackIndex() const { return m_currentSubtitleTrackIndex; }

    AppSettings::BufferLevel currentBufferLevel() const { return m_currentBufferLevel; }
    void setCurrentBufferLevel(AppSettings::BufferLevel level) { m_currentBufferLevel = level; }
    const SubtitleSettings &currentSubtitleSettings() const { return m_currentSubtitleSettings; }
    void setCurrentSubtitleSettings(const SubtitleSettings &settings)
    {
        m_currentSubtitleSettings = settings;
    }

    // ---- render side ----
    // Makes `surface` the one the engine draws into. Attaching the same
    // surface again only asks for a missing render context and loads a
    // pending file; another surface first gets the old context released.
    void attachView(MPVRenderSurface *surface);
    // Asks `surface` for a render context on the current handle, unless one
    // exists or is being made.
    void createRenderContext(MPVRenderSurface *surface);
    MPVRenderSurface *attachedView() const;
    MPVOpenGLView *sharedVideoView();
    bool hasHandle() const { return m_handle != nullptr; }
    bool hasRenderContext() const { return m_renderContext != nullptr; }

    // ---- libmpv access (the engine's own operations; tests use them too) ----
    // Runs a libmpv command on the current handle and waits for it; -3
    // (uninitialised) without a handle. Publishes nothing.
    int command(const QStringList &arguments);
    // The same without waiting for libmpv; the result tells only whether
    // the command was accepted.
    int commandAsync(const QStringList &arguments);
    // A property read as text; none without a handle, on failure or when
    // empty.
    std::optional<QString> stringProperty(const QString &name) const;
    // libmpv's text for an error code; "bilinmeyen hata (<code>)" when it
    // has none.
    static QString errorText(int code);

signals:
    void isPlayingChanged();
    void currentTimeChanged();
    void durationChanged();
    void playbackRateChanged();
    void volumeChanged();
    void isBufferingChanged();
    void isMutedChanged();
    void errorChanged();
    void hasProducedPlaybackOutputChanged();
    void audioTracksChanged();
    void subtitleTracksChanged();
    void currentAudioTrackIndexChanged();
    void currentSubtitleTrackIndexChanged();

private:
    struct PendingLoad
    {
        QString url;
        std::optional<double> startPosition;
    };

    void applyOptions(mpv_handle *handle);
    void applyCacheOptions(mpv_handle *handle);
    // On `handle`, or the engine's own handle when none is given.
    void applySubtitleStyle(mpv_handle *handle = nullptr);
    int setOptionString(mpv_handle *handle, const QString &name, const QString &value);
    void observeProperties(mpv_handle *handle);
    void observeProperty(mpv_handle *handle, const char *name, int format);
    void startEventLoop();
    void drainEvents(quint64 generation);
    void handleEvent(const mpv_event &event);
    // True for an event of the stream before the one now starting.
    bool passesOver(const mpv_event &event) const;
    // Starts `url` on the handle kept from the last stream.
    void beginLoad(const QString &url, std::optional<double> startPosition);
    void loadOnParkedHandle(const QString &url, std::optional<double> startPosition);
    // Destroys the handle (after its render context) and resets everything.
    void release();
    // The published values and flags of a stream, back to none.
    void resetStreamState();
    void handleEndFile(const mpv_event_end_file &endFile);
    void handleDoubleProperty(const QString &name, double value);
    void handleFlagProperty(const QString &name, bool value);
    // Asks for the track list; handleTrackList publishes the answer.
    void readTracks();
    void handleTrackList(const mpv_node *list);
    void applyPendingStartSeek();
    void loadPendingFile();
    int runCommand(const QStringList &arguments, bool async);
    void setFlagProperty(const char *name, bool value);
    void setDoubleProperty(const char *name, double value);

    // The render context of the current request: adopt, lose, drop.
    void renderContextCreated(MPVRenderCallbackTarget *target);
    void renderContextFailed(MPVRenderCallbackTarget *target, int code);
    void renderContextReleased(MPVRenderCallbackTarget *target);
    // Drops the current render context (or request); with `waitForRelease`
    // no new one is asked for until the render side has freed it.
    void retireRenderContext(bool waitForRelease = false);
    void restoreVideoIfNeeded();

    void setIsPlaying(bool value);
    void setCurrentTime(double value);
    void setDuration(double value);
    void setPlaybackRate(float value);
    void setVolumeValue(float value);
    void setIsBuffering(bool value);
    void setIsMuted(bool value);
    void setError(const std::optional<QString> &value);
    void setHasProducedPlaybackOutput(bool value);
    void setAudioTracks(const QList<TrackInfo> &tracks);
    void setSubtitleTracks(const QList<TrackInfo> &tracks);
    void setCurrentAudioTrackIndex(int value);
    void setCurrentSubtitleTrackIndex(int value);

    SettingsSource m_settings;
    TextSource m_subtitleOffName;
    PlaybackClock &m_clock;
    QList<MPVOption> m_extraOptions;
    // Options this libmpv does not know; each is mentioned once.
    QSet<QString> m_skippedOptions;

    // Published values.
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_duration = 0;
    float m_playbackRate = 1.0f;
    float m_volume = 1.0f;
    bool m_isBuffering = false;
    bool m_isMuted = false;
    std::optional<QString> m_error;
    bool m_hasProducedPlaybackOutput = false;
    QList<TrackInfo> m_audioTracks;
    QList<TrackInfo> m_subtitleTracks;
    int m_currentAudioTrackIndex = 0;
    int m_currentSubtitleTrackIndex = 0;

    std::shared_ptr<MPVHandle> m_handle;
    // The handle is idle after a stop, kept a few seconds with its render
    // context for the next stream, and made with this buffering level.
    bool m_parked = false;
    ScheduledCall m_parkExpiry;
    AppSettings::BufferLevel m_handleBufferLevel = AppSettings::BufferLevel::medium;
    // Loaded on a kept handle: events of the last stream are passed over
    // until the new one starts.
    bool m_awaitingStart = false;
    // Moves on with every handle and every stop: queued event drains and
    // start-seek checks of an older handle see it and do nothing.
    quint64 m_handleGeneration = 0;
    bool m_eventLoopEnded = false;
    bool m_draining = false;
    bool m_drainRequested = false;

    std::shared_ptr<MPVRenderContext> m_renderContext;
    // The main-thread end of the render context (or of the request for one).
    std::shared_ptr<MPVRenderCallbackTarget> m_renderCallbackTarget;
    // A context of the current handle being freed on a surface left behind.
    std::shared_ptr<MPVRenderCallbackTarget> m_retiringTarget;
    MPVRenderSurface *m_attachedView = nullptr;
    QPointer<QObject> m_attachedObject; // ends the attachment with the surface
    QPointer<MPVOpenGLView> m_sharedVideoView;

    std::optional<PendingLoad> m_pendingLoad;
    // The address of the stream loaded last, and that same address once it
    // has played to its end (play() loads it again).
    std::optional<QString> m_loadedURL;
    std::optional<QString> m_endedURL;
    // pause() and no play() since.
    bool m_pausedOnRequest = false;
    std::optional<double> m_pendingSeekPosition;
    AppSettings::BufferLevel m_currentBufferLevel = AppSettings::BufferLevel::medium;
    SubtitleSettings m_currentSubtitleSettings;
    bool m_hasStartedPlaying = false;
    bool m_isShuttingDown = false;
    bool m_failedToLoad = false;
    // A track-list read is on its way (and the list changed meanwhile).
    bool m_trackReadPending = false;
    bool m_trackReadAgain = false;
    // "loadfile" ran on the current handle.
    bool m_fileLoadIssued = false;
    // The video track libmpv chose, and whether a new render context must
    // turn it on again (freeing a render context turns video off).
    std::optional<qint64> m_videoTrackId;
    bool m_videoNeedsRestore = false;
};
