#pragma once

#include "app/playback/PlaybackClock.h"
#include "app/playback/StartPositionHold.h"
#include "app/playback/vlc/VLCMediaPlayer.h"
#include "app/playback/vlc/VLCPlayerState.h"
#include "shared/model/ContentKind.h"
#include "app/playback/PlaybackLoadFailureReporting.h"
#include "app/playback/PlaybackPauseReporting.h"
#include "shared/model/PlaybackEngine.h"
#include "shared/persistence/AppSettings.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class VLCActualDrawableView;
class VLCLibrary;
class VLCMedia;

// The libvlc engine ("vlc"). It plays a stream through libvlc once its media
// player has a drawable (it parks the stream and looks again every 0.2 s
// until a video surface attaches one), builds every media with caching,
// clock, decoding and subtitle-style options from the stored settings,
// polls the player every 0.25 s and turns its raw states into steady
// isPlaying, isBuffering and playbackEnded values, and applies a start
// position once playback has settled and libvlc can seek; it holds that
// position until the player reports a time near it (or the user seeks),
// applying it again while libvlc has not taken it. The subtitle style is
// partly a
// library option, so a changed style rebuilds the libvlc instance; the
// stream then goes on where it was (position, pause, added subtitle files).
//
// It tells the coordinator when the stream failed: libvlc reported an
// error, or the stream ended before its first frame or well before its
// length (a server that closes the connection half way; that is no end of
// the item). Of the settings it reads only the buffer level and the
// subtitle style.
//
// Main thread only; every published value changes there. All timers run on
// the injected clock.
class VLCPlaybackService : public QObject,
                           public PlaybackEngine,
                           public PlaybackPauseReporting,
                           public PlaybackLoadFailureReporting
{
    Q_OBJECT
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY isBufferingChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(float playbackRate READ playbackRate NOTIFY playbackRateChanged)
    Q_PROPERTY(float volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(bool playbackEnded READ playbackEnded NOTIFY playbackEndedChanged)
    // Lists of {id, index, name, language} for the track menus.
    Q_PROPERTY(QVariantList audioTracks READ audioTrackList NOTIFY audioTracksChanged)
    Q_PROPERTY(QVariantList subtitleTracks READ subtitleTrackList NOTIFY subtitleTracksChanged)
    Q_PROPERTY(int currentAudioTrackIndex READ currentAudioTrackIndex NOTIFY currentAudioTrackIndexChanged)
    Q_PROPERTY(
        int currentSubtitleTrackIndex READ currentSubtitleTrackIndex NOTIFY currentSubtitleTrackIndexChanged)
    // The player the video surfaces attach; replaced when the engine rebuilds.
    Q_PROPERTY(VLCMediaPlayer *mediaPlayer READ mediaPlayer NOTIFY mediaPlayerChanged)

public:
    using BufferLevel = AppSettings::BufferLevel;

    // One entry of the audio or subtitle track list. Equal when all four
    // fields are equal.
    struct TrackInfo
    {
        int id = 0; // the libvlc track index
        int index = 0; // the same
        QString name;
        std::optional<QString> language;

        friend bool operator==(const TrackInfo &, const TrackInfo &) = default;
        QVariantMap toVariantMap() const;
    };

    // The technical information of the running stream. The empty
    // information has 0 in every number and "-" in every text.
    struct VideoInfo
    {
        int width = 0;
        int height = 0;
        QString codec = QStringLiteral("-");
        QString audioCodec = QStringLiteral("-");
        qint64 bitrate = 0; // bits per second
        float fps = 0;
        int sampleRate = 0;
        int audioChannels = 0;
        QString bufferLevel = QStringLiteral("-");
        int bufferMs = 0;
        QString containerFormat = QStringLiteral("-");
        QString fileSize = QStringLiteral("-");
        QString url = QStringLiteral("-");

        // "1920x1080 (Full HD)"; "-" without a size.
        QString resolutionText() const;
        // "25 FPS", "30.0 FPS"; "-" without a rate.
        QString fpsText() const;
        // "16:9"; "-" without a size.
        QString aspectRatioText() const;

        friend bool operator==(const VideoInfo &, const VideoInfo &) = default;
        QVariantMap toVariantMap() const;
    };

    // How the engine reaches libvlc: library objects from option lists, and
    // the default library used when none could be made.
    struct Backend
    {
        std::function<std::shared_ptr<VLCLibrary>(const QStringList &options)> makeLibrary;
        std::function<std::shared_ptr<VLCLibrary>()> defaultLibrary;
    };
    // The libvlc 3 C API; `extraLibraryOptions` go after the engine's own
    // library options (tests and benchmarks pass "--aout=dummy"). A library
    // prepared for the same options (prepareShared()) is taken first.
    static Backend nativeBackend(const QStringList &extraLibraryOptions = {});

    using SettingsSource = std::function<AppSettings()>;

    // The engine of the running program: libvlc, the settings of
    // StorageService::shared(), the system clock; made on first use, never
    // released.
    static VLCPlaybackService &shared();
    // The shared engine when it has been made; asking makes none.
    static VLCPlaybackService *sharedIfMade();
    // Starts making, off the main thread, the libvlc instance and player the
    // shared engine will start with, for the settings as they are now
    // (VLCLibraryPreparation). Does nothing once the engine is made or
    // after a first call.
    static void prepareShared();
    // Tells the playback coordinator how to make the shared engine (it is
    // made when a request first needs it) and registers the
    // QML types under "ZumliTV.Playback" 1.0: the singleton
    // VLCPlaybackService, VLCMediaPlayer (uncreatable),
    // VLCDrawableContainerView and FullscreenCoordinator. Call before the
    // coordinator is first used.
    static void registerQmlTypes();

    VLCPlaybackService(Backend backend, SettingsSource settings,
        PlaybackClock &clock = PlaybackClock::system(), QObject *parent = nullptr);
    ~VLCPlaybackService() override;

    // ---- PlaybackEngine ----
    PlayerKind kind() const override { return PlayerKind::vlc; }
    bool isPlaying() const override { return m_isPlaying; }
    bool isBuffering() const override { return m_isBuffering; }
    double currentTime() const override { return m_currentTime; }
    double duration() const override { return m_duration; }
    float playbackRate() const override { return m_playbackRate; }
    float volume() const override { return m_volume; }
    // Plays the request's address from its start position; remembers its
    // content kind (subtitle files are added only to films and episodes).
    void load(const PlaybackRequest &request) override;
    Q_INVOKABLE void pause() override;
    // Resumes; after the item's end, plays it again from its beginning.
    Q_INVOKABLE void play() override;
    // ---- PlaybackPauseReporting ----
    bool isPausedOnRequest() const override { return m_pauseRequested; }
    bool isRestartingItself() const override { return m_restartingItself; }
    // ---- PlaybackLoadFailureReporting ----
    bool hasFailedToLoad() const override { return m_streamFailed; }
    Q_INVOKABLE void stop() override;
    Q_INVOKABLE void seek(double position) override;
    Q_INVOKABLE void setVolume(float value) override;
    Q_INVOKABLE void setRate(float rate) override;

    // Starts `url`, or parks it until the player has a drawable. An address
    // that does not parse changes nothing.
    void playStream(const QString &url, std::optional<double> startPosition = std::nullopt);
    // Re-reads the settings; rebuilds the libvlc instance only when the
    // subtitle style changed, keeping the stream where it was.
    Q_INVOKABLE void reloadSettings();
    // Re-reads the settings and rebuilds the libvlc instance, keeping the
    // stream where it was; does nothing when the instance and the stream
    // already follow the stored settings (after reloadSettings).
    Q_INVOKABLE void restartWithCurrentSettings();

    // ---- tracks, subtitle files, video information ----
    // Adds a subtitle file to the playing film or episode under `name`;
    // false without a player or a media, and for a live channel (a subtitle
    // file switches an MPEG-TS stream's program and stops it).
    bool addExternalSubtitle(
        const QUrl &url, bool enforce, const std::optional<QString> &name = std::nullopt);
    // The same for QML; an empty name gives none.
    Q_INVOKABLE bool addExternalSubtitleFile(const QUrl &url, bool enforce, const QString &name);
    Q_INVOKABLE void refreshTracks();
    // Has the player use the audio (subtitle) track of libvlc index `index`
    // (-1 turns subtitles off) and publishes that index at once, since
    // libvlc reports the new track only once its decoder has switched.
    // Nothing without a player.
    Q_INVOKABLE void selectAudioTrack(int index);
    Q_INVOKABLE void selectSubtitleTrack(int index);
    VideoInfo refreshVideoInfo() const;
    Q_INVOKABLE QVariantMap refreshVideoInfoMap() const { return refreshVideoInfo().toVariantMap(); }

    // ---- options, naming, codecs ----
    QStringList libraryOptions() const { return libraryOptions(m_currentSubtitleSettings); }
    QStringList subtitleMediaOptions() const { return subtitleMediaOptions(m_currentSubtitleSettings); }
    QStringList mediaOptions() const { return mediaOptions(m_currentBufferLevel, m_currentSubtitleSettings); }
    static QStringList libraryOptions(const SubtitleSettings &settings);
    static QStringList subtitleMediaOptions(const SubtitleSettings &settings);
    static QStringList mediaOptions(BufferLevel level, const SubtitleSettings &settings);
    static const QStringList &hlsOptions();
    static std::optional<QString> detectLanguage(const QString &name);
    static QString cleanTrackName(const QString &name);
    static QString codecName(std::uint32_t code);
    // The divisor of the picture height: 20, 15, 12, 10 (small to extra large).
    static int subtitleSizeNumber(SubtitleSettings::SubtitleFontSize size);
    // The decimal value of the colour's RGB text.
    static int subtitleColorValue(SubtitleSettings::SubtitleColor color);
    // 0, 1500, 3000, 6000.
    static int bufferMilliseconds(BufferLevel level);

    // ---- state ----
    VLCMediaPlayer *mediaPlayer() const { return m_mediaPlayer.get(); }
    const std::shared_ptr<VLCMedia> &media() const { return m_media; }
    VLCLibrary *vlcLibrary() const { return m_vlcLibrary.get(); }
    bool playbackEnded() const { return m_playbackEnded; }
    // A screen that has handled the end of a stream takes the flag down, so
    // the next end is announced again.
    Q_INVOKABLE void clearPlaybackEnded() { setPlaybackEnded(false); }
    const QList<TrackInfo> &audioTracks() const { return m_audioTracks; }
    const QList<TrackInfo> &subtitleTracks() const { return m_subtitleTracks; }
    int currentAudioTrackIndex() const { return m_currentAudioTrackIndex; }
    int currentSubtitleTrackIndex() const { return m_currentSubtitleTrackIndex; }
    const QHash<int, QString> &externalSubtitleNames() const { return m_externalSubtitleNames; }
    const VideoInfo &videoInfo() const { return m_videoInfo; }
    BufferLevel currentBufferLevel() const { return m_currentBufferLevel; }
    const SubtitleSettings &currentSubtitleSettings() const { return m_currentSubtitleSettings; }
    const std::optional<QString> &pendingStreamURL() const { return m_pendingStreamURL; }
    const std::optional<double> &pendingSeekPosition() const { return m_pendingSeekPosition; }
    // A start position given to libvlc that the player has not yet been
    // seen to reach.
    const std::optional<double> &heldSeekPosition() const { return m_startHold.target(); }
    const std::optional<QString> &currentStreamURL() const { return m_currentStreamURL; }
    bool hasStartedPlaying() const { return m_hasStartedPlaying; }
    int consecutivePlayingCount() const { return m_consecutivePlayingCount; }
    bool isPolling() const { return m_timeUpdateTimer.isPending(); }

    QVariantList audioTrackList() const;
    QVariantList subtitleTrackList() const;

    static constexpr int requiredConsecutivePlayingCount = 1;

signals:
    void isPlayingChanged();
    void isBufferingChanged();
    void currentTimeChanged();
    void durationChanged();
    void playbackRateChanged();
    void volumeChanged();
    void playbackEndedChanged();
    void audioTracksChanged();
    void subtitleTracksChanged();
    void currentAudioTrackIndexChanged();
    void currentSubtitleTrackIndexChanged();
    void mediaPlayerChanged();

private:
    // A subtitle file added to the current stream.
    struct AddedSubtitle
    {
        QUrl url;
        bool enforce = false;
        std::optional<QString> name;
        // The track it became, once the player lists it.
        std::optional<int> index;
    };

    void makeMediaPlayer();
    void readSettings();
    void startTimeUpdateTimer();
    void scheduleTick(quint64 generation);
    void pollPlayerState(VLCMediaPlayer *player);
    void openingOrBufferingSteps(VLCPlayerState state, VLCMediaPlayer *player);
    void playingSteps(VLCMediaPlayer *player);
    void pausedSteps(VLCMediaPlayer *player);
    void endedSteps(double reached);
    // Moves the player to the pending position and holds it until reached.
    void applyPendingSeek(VLCMediaPlayer *player);
    void holdSeekPosition(VLCMediaPlayer *player, VLCPlayerState state);
    // Names the track an added subtitle file becomes once the player lists
    // it (the first index not in `known`), looking again until it does.
    void nameAddedSubtitle(quint64 generation, const QSet<int> &known, const std::optional<QString> &name,
        qsizetype added, int looksLeft);
    void resetPlayingState();
    void markEnded();
    void nearEndCheck(VLCMediaPlayer *player, double margin);
    void streamConfirmed();
    void startStream(const QString &url, std::optional<double> startPosition);
    void retryPendingStream();
    void forgetParkedStream();
    void restoreAfterRestart();
    // Shows libvlc's own time again once a restarted film plays on.
    void releaseRestartPosition(VLCPlayerState state);
    // Stops the player and resets the playback values (the parked stream
    // and a pending restart are left alone).
    // Stops libvlc and forgets the stream's state; an ended item may keep
    // its end (its place, length and the ended mark) when it is only
    // rebuilt.
    enum class KeepEnd { no, yes };
    void stopPlayback(KeepEnd keepEnd = KeepEnd::no);
    // Makes a new libvlc instance and player from the current settings and
    // starts the loaded stream again where it was.
    void rebuildKeepingStream();
    bool instanceFollowsSettings() const;

    void setIsPlaying(bool value);
    void setIsBuffering(bool value);
    void setCurrentTime(double value);
    void setDuration(double value);
    void setPlaybackEnded(bool value);

    Backend m_backend;
    SettingsSource m_settings;
    PlaybackClock &m_clock;

    std::unique_ptr<VLCMediaPlayer> m_mediaPlayer;
    std::shared_ptr<VLCMedia> m_media;
    QHash<int, QString> m_externalSubtitleNames;
    bool m_isPlaying = false;
    double m_currentTime = 0;
    double m_duration = 0;
    float m_playbackRate = 1.0f;
    float m_volume = 1.0f;
    bool m_isBuffering = false;
    bool m_playbackEnded = false;
    QList<TrackInfo> m_audioTracks;
    QList<TrackInfo> m_subtitleTracks;
    int m_currentAudioTrackIndex = -1;
    int m_currentSubtitleTrackIndex = -1;
    VideoInfo m_videoInfo;
    ScheduledCall m_timeUpdateTimer;
    quint64 m_tickGeneration = 0;
    std::optional<VLCPlayerState> m_lastKnownState;
    ScheduledCall m_bufferingStabilizationTimer;
    bool m_hasStartedPlaying = false;
    int m_consecutivePlayingCount = 0;
    BufferLevel m_currentBufferLevel = BufferLevel::medium;
    SubtitleSettings m_currentSubtitleSettings;
    std::shared_ptr<VLCLibrary> m_vlcLibrary;
    std::optional<QString> m_pendingStreamURL;
    std::optional<double> m_pendingStreamStartPosition;
    ScheduledCall m_pendingStreamRetry;
    std::optional<double> m_pendingSeekPosition;
    // The position applied last and not yet reached.
    StartPositionHold m_startHold;
    std::optional<QString> m_currentStreamURL;
    // The current stream failed (see the class comment).
    bool m_streamFailed = false;

    // What the current instance and media were built from.
    SubtitleSettings m_librarySubtitleSettings;
    std::optional<BufferLevel> m_mediaBufferLevel;
    std::optional<SubtitleSettings> m_mediaSubtitleSettings;
    // The content kind of the last load (none: played directly).
    std::optional<ContentKind> m_contentKind;
    // Subtitle files added to the current stream, and those to add again
    // once a restarted stream plays; whether to pause it then.
    QList<AddedSubtitle> m_addedSubtitles;
    QList<AddedSubtitle> m_subtitlesToRestore;
    // The subtitle track (an embedded one, or -1 for none) to select again
    // once a restarted stream lists it.
    std::optional<int> m_subtitleTrackToRestore;
    bool m_pauseWhenStarted = false;
    // The player reached the end of the item (not only near it): play()
    // starts it again from its beginning.
    bool m_atEnd = false;
    // A settings restart brings the stream back; until it plays again the
    // engine stands still on its own account.
    bool m_restartingItself = false;
    // Paused by pause() and not played since (the player may not say so yet).
    bool m_pauseRequested = false;
    // The time libvlc told at the last poll (currentTime() may show another:
    // see m_restartPosition).
    double m_playerTime = 0;
    // Where a settings restart takes the stream back to. libvlc tells 0
    // while it opens, plays from the start with the seek on its way, and,
    // paused right after taking a seek, goes on telling 0: until the film
    // plays on (not paused) from there, this is the time shown, and the
    // place a close saves or a further restart goes back to.
    std::optional<double> m_restartPosition;
    // Moves on with every stop; delayed naming of an older stream's
    // subtitle file sees it and does nothing.
    quint64 m_streamGeneration = 0;
};
