#pragma once

#include "MoviePlayerDetails.h"
#include "MoviePlayerServices.h"
#include "PlayerCore.h"
#include "app/playback/PlaybackClock.h"
#include "app/shell/NavigationManager.h"
#include "shared/metadata/TMDBMovieDetail.h"
#include "shared/model/Movie.h"
#include "shared/model/PlayerKind.h"
#include "shared/model/Playlist.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PlaybackEngine;

// The film player screen's state and every decision it makes: the stream
// address and the play request with the resume position handed over by the
// detail page; the TMDB detail for its texts; saving position and history
// when it closes. The controls, seeking, volume, full screen, the mini
// player and the sheets are the player core's, shared with the episode
// player. The view binds to it and calls its actions.
//
// start() is called once the screen shows; close() (the back button) or
// leave() (the screen going away by any other way) saves and stops. Work
// still running when the screen has gone writes nothing: the provider's
// answer no longer starts playback and the TMDB answer no longer lands.
//
// Main thread only; timers run on the services' clock.
class MoviePlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant movie READ movieValue WRITE setMovieValue NOTIFY movieChanged)
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    Q_PROPERTY(PlayerVolume *volume READ volume CONSTANT)
    Q_PROPERTY(SeekAccumulator *keyboardSeek READ keyboardSeek CONSTANT)
    Q_PROPERTY(TrackSelectorController *tracks READ tracks CONSTANT)

    // ---- view state ----
    Q_PROPERTY(bool showControls READ showControls NOTIFY viewStateChanged)
    Q_PROPERTY(bool showSidebar READ showSidebar NOTIFY viewStateChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY viewStateChanged)
    Q_PROPERTY(bool showFullscreenPanel READ showFullscreenPanel NOTIFY viewStateChanged)
    Q_PROPERTY(bool isPiPPresented READ isPiPPresented WRITE setPiPPresented NOTIFY viewStateChanged)
    Q_PROPERTY(
        bool showTrackSelector READ showTrackSelector WRITE setShowTrackSelector NOTIFY viewStateChanged)
    Q_PROPERTY(bool showVideoInfo READ showVideoInfo WRITE setShowVideoInfo NOTIFY viewStateChanged)
    Q_PROPERTY(bool showOnlineSubtitleSheet READ showOnlineSubtitleSheet WRITE setShowOnlineSubtitleSheet
            NOTIFY viewStateChanged)
    Q_PROPERTY(double videoDimLevel READ videoDimLevel NOTIFY viewStateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY playbackChanged)
    Q_PROPERTY(QString streamURL READ streamURL NOTIFY playbackChanged)

    // ---- readings of the active engine ----
    Q_PROPERTY(QString activeKind READ activeKindRaw NOTIFY readingsChanged)
    Q_PROPERTY(double displayedPosition READ displayedPosition NOTIFY readingsChanged)
    Q_PROPERTY(double engineDuration READ engineDuration NOTIFY readingsChanged)
    Q_PROPERTY(bool engineIsPlaying READ engineIsPlaying NOTIFY readingsChanged)
    Q_PROPERTY(bool engineIsBuffering READ engineIsBuffering NOTIFY readingsChanged)
    Q_PROPERTY(bool isSeeking READ isSeeking NOTIFY readingsChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY readingsChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY readingsChanged)
    // Shares of the seek bar, 0 to 1.
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY readingsChanged)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY readingsChanged)
    // The central play button takes clicks; the loading indicator replaces
    // its glyph while false.
    Q_PROPERTY(bool isReady READ isReady NOTIFY readingsChanged)
    // The libvlc-only controls (tracks, appearance, "t") are offered.
    Q_PROPERTY(bool offersTracks READ offersTracks NOTIFY readingsChanged)
    // The picture surfaces: "vlc", "mpv" or "avplayer", and their identities;
    // the main surface has none (is not made) while no engine is active.
    Q_PROPERTY(QString surfaceKind READ surfaceKind NOTIFY readingsChanged)
    Q_PROPERTY(QString surfaceIdentity READ surfaceIdentity NOTIFY readingsChanged)
    Q_PROPERTY(QString miniSurfaceIdentity READ miniSurfaceIdentity NOTIFY readingsChanged)
    // The picture shows in the main area (else the backdrop does).
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY readingsChanged)

    // ---- film texts ----
    Q_PROPERTY(QString displayTitle READ displayTitle NOTIFY detailsChanged)
    Q_PROPERTY(QString displayYear READ displayYear NOTIFY detailsChanged)
    Q_PROPERTY(QString displayGenres READ displayGenres NOTIFY detailsChanged)
    Q_PROPERTY(QString displayOverview READ displayOverview NOTIFY detailsChanged)
    Q_PROPERTY(QString displayRuntime READ displayRuntime NOTIFY detailsChanged)
    Q_PROPERTY(QString displayDirector READ displayDirector NOTIFY detailsChanged)
    // "7.8"; empty without a rating.
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY detailsChanged)
    // {name, character, initials}; character null when unknown.
    Q_PROPERTY(QVariantList displayCast READ displayCast NOTIFY detailsChanged)
    // {id, title, posterURL}.
    Q_PROPERTY(QVariantList similarFilms READ similarFilms NOTIFY detailsChanged)
    Q_PROPERTY(QString backdropURL READ backdropURL NOTIFY detailsChanged)
    // The TMDB id the online subtitle search starts from (null: none).
    Q_PROPERTY(QVariant rememberedTmdbId READ rememberedTmdbId NOTIFY detailsChanged)

public:
    // Over the program's shared services.
    explicit MoviePlayerController(QObject *parent = nullptr);
    explicit MoviePlayerController(MoviePlayerServices services, QObject *parent = nullptr);
    ~MoviePlayerController() override;

    // The preferences key of the start position the detail page hands over.
    static QString startPositionKey(qint64 streamId);
    // The position a stored start value resumes at: none at 10 s or less.
    static std::optional<double> resumePosition(double stored);

    QVariant movieValue() const;
    void setMovieValue(const QVariant &value);
    void setMovie(const Movie &movie);
    const std::optional<Movie> &movie() const { return m_movie; }
    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    PlayerVolume *volume() { return m_core.volume(); }
    SeekAccumulator *keyboardSeek() { return m_core.keyboardSeek(); }
    TrackSelectorController *tracks() { return m_core.tracks(); }

    bool showControls() const { return m_core.showControls(); }
    bool showSidebar() const { return m_core.showSidebar(); }
    bool isFullscreen() const { return m_core.isFullscreen(); }
    bool showFullscreenPanel() const { return m_core.showFullscreenPanel(); }
    bool isPiPPresented() const { return m_core.isPiPPresented(); }
    void setPiPPresented(bool presented);
    bool showTrackSelector() const { return m_core.showTrackSelector(); }
    void setShowTrackSelector(bool show);
    bool showVideoInfo() const { return m_core.showVideoInfo(); }
    void setShowVideoInfo(bool show);
    bool showOnlineSubtitleSheet() const { return m_core.showOnlineSubtitleSheet(); }
    void setShowOnlineSubtitleSheet(bool show);
    double videoDimLevel() const { return m_core.videoDimLevel(); }
    bool isLoading() const { return m_isLoading; }
    QString streamURL() const { return m_streamURL.value_or(QString()); }
    bool hasSavedAndStopped() const { return m_closed; }

    std::optional<PlayerKind> activeKind() const;
    QString activeKindRaw() const;
    double displayedPosition() const;
    double engineDuration() const;
    bool engineIsPlaying() const;
    bool engineIsBuffering() const;
    double bufferedPosition() const;
    bool isSeeking() const { return m_core.isSeeking(); }
    QString elapsedText() const;
    QString durationText() const;
    double progressFraction() const;
    double bufferedFraction() const;
    bool isReady() const { return !m_isLoading && !m_core.isBusy(); }
    bool offersTracks() const;
    QString surfaceKind() const;
    QString surfaceIdentity() const;
    QString miniSurfaceIdentity() const;
    bool showsPicture() const { return m_streamURL && !m_core.isPiPPresented(); }

    QString displayTitle() const;
    QString displayYear() const;
    QString displayGenres() const;
    QString displayOverview() const;
    QString displayRuntime() const;
    QString displayDirector() const;
    QString ratingText() const;
    QVariantList displayCast() const;
    QVariantList similarFilms() const;
    QString backdropURL() const;
    QVariant rememberedTmdbId() const;
    const std::optional<TMDBMovieDetail> &tmdbDetail() const { return m_tmdbDetail; }

    // ---- lifecycle ----
    // The screen is shown: builds the address and plays, loads the TMDB
    // detail. Runs once.
    Q_INVOKABLE void start();
    // The back button: saves, stops, and closes the screen.
    Q_INVOKABLE void close();
    // The screen goes (by Escape, another content, or the window): closes
    // the mini player, saves and stops unless close() did, drops a gathered
    // seek.
    Q_INVOKABLE void leave();

    // ---- keys and commands ----
    // The eleven keys; true for each of them (the press is handled), false
    // for any other key.
    Q_INVOKABLE bool handleKey(int key, const QString &text);
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void playPauseIfReady();
    Q_INVOKABLE void miniPlayerPlayPause();
    Q_INVOKABLE void accumulateSeek(int direction);
    Q_INVOKABLE void skipBackward();
    Q_INVOKABLE void skipForward();
    Q_INVOKABLE void stepVolume(double step);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void handleEscapeKey();
    Q_INVOKABLE void toggleWindowFullScreen();
    Q_INVOKABLE void showInformation();
    Q_INVOKABLE void closeFullscreenPanel();
    Q_INVOKABLE void handleSidebarKey();
    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void handleTrackKey();
    Q_INVOKABLE void openTrackSelector();
    Q_INVOKABLE void appearanceTapped();
    Q_INVOKABLE void cycleVideoDim();
    // ---- pointer ----
    Q_INVOKABLE void handleHover(bool inside);
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void scheduleAutoHide();
    void setAutoHideEnabled(bool enabled) { m_core.setAutoHideEnabled(enabled); }
    Q_INVOKABLE void togglePictureInPicture();
    Q_INVOKABLE void closeMiniPlayer();
    // The seek bar: the pointer at `fraction` of its width.
    Q_INVOKABLE void scrubTo(double fraction);
    Q_INVOKABLE void endScrub(double fraction);
    // ---- sheets ----
    Q_INVOKABLE void openOnlineSubtitleSearch();
    // The subtitle sheet's file: always to the libvlc engine, selected.
    Q_INVOKABLE void loadDownloadedSubtitle(const QUrl &file, const QString &name);

signals:
    void movieChanged();
    void navigationChanged();
    void viewStateChanged();
    void playbackChanged();
    void readingsChanged();
    void detailsChanged();

private:
    QCoro::Task<> fetchStreamExtension(Movie movie, Playlist playlist, quint64 session);
    QCoro::Task<> loadTMDBDetails(Movie movie, quint64 session);
    AppLanguage interfaceLanguage() const;
    // A switch of the interface language: the texts are published again and
    // the TMDB detail, which came in the old language, is asked for anew.
    void followLanguage();
    void preparePlayback();
    void startPlayback(const QString &address);
    void savePlaybackProgressAndStop();
    PlaybackEngine *activeEngine() const;
    MoviePlayerDetails details() const;

    MoviePlayerServices m_services;
    std::optional<Movie> m_movie;
    QPointer<NavigationManager> m_navigation;
    PlayerCore m_core;

    std::optional<TMDBMovieDetail> m_tmdbDetail;
    // Only the newest TMDB answer lands.
    quint64 m_tmdbGeneration = 0;
    std::optional<QString> m_streamURL;
    bool m_isLoading = true;

    bool m_started = false;
    bool m_closed = false;
    // Moves on when the screen goes: answers of an older session are dropped.
    quint64 m_session = 0;
};
