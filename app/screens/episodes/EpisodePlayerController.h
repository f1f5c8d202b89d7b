#pragma once

#include "EpisodeAutoPlay.h"
#include "EpisodeOrder.h"
#include "EpisodePlayerServices.h"
#include "EpisodeRowsModel.h"
#include "EpisodeSeasonChipsModel.h"
#include "EpisodeSeriesData.h"
#include "app/playback/PlaybackClock.h"
#include "app/screens/player/PlayerCore.h"
#include "app/shell/NavigationManager.h"
#include "shared/model/Episode.h"
#include "shared/model/PlayerKind.h"
#include "shared/model/Season.h"
#include "shared/model/Series.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class PlaybackEngine;

// The episode player screen's state and every decision it makes: playing
// the episode it was opened with (resuming once where the series page left
// off), switching to another episode of the series in place, saving
// position and history, the next episode and its countdown, and the side
// panel's series data. The controls, seeking, volume, full screen, the mini
// player and the sheets are the player core's, shared with the film player.
// The view binds to it and calls its actions.
//
// start() runs once the screen shows; close() (the back button) or leave()
// (the screen going away by any other way) saves and stops. Work still
// running when the screen has gone writes nothing. A switch of the
// interface language publishes the texts again and asks TMDB again for the
// series and the playing episode; playback goes on untouched.
//
// Main thread only; timers run on the services' clock.
class EpisodePlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationManager *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged)
    // The episode, its season and series: given before start(), then the
    // playing ones.
    Q_PROPERTY(QVariant episode READ episodeValue WRITE setEpisodeValue NOTIFY episodeChanged)
    Q_PROPERTY(QVariant season READ seasonValue WRITE setSeasonValue NOTIFY episodeChanged)
    Q_PROPERTY(QVariant series READ seriesValue WRITE setSeriesValue NOTIFY episodeChanged)
    Q_PROPERTY(PlayerVolume *volume READ volume CONSTANT)
    Q_PROPERTY(SeekAccumulator *keyboardSeek READ keyboardSeek CONSTANT)
    Q_PROPERTY(TrackSelectorController *tracks READ tracks CONSTANT)
    Q_PROPERTY(EpisodeAutoPlay *autoPlay READ autoPlay CONSTANT)
    Q_PROPERTY(EpisodeRowsModel *episodeRows READ episodeRows CONSTANT)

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
    Q_PROPERTY(bool isHoveringVolume READ isHoveringVolume WRITE setHoveringVolume NOTIFY viewStateChanged)
    Q_PROPERTY(double videoDimLevel READ videoDimLevel NOTIFY viewStateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY playbackChanged)
    Q_PROPERTY(QString streamURL READ streamURL NOTIFY playbackChanged)
    Q_PROPERTY(bool showAutoPlayOverlay READ showAutoPlayOverlay NOTIFY nextEpisodeChanged)

    // ---- readings of the active engine ----
    Q_PROPERTY(QString activeKind READ activeKindRaw NOTIFY readingsChanged)
    Q_PROPERTY(double currentTime READ currentTime NOTIFY readingsChanged)
    Q_PROPERTY(double duration READ duration NOTIFY readingsChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY readingsChanged)
    Q_PROPERTY(bool isBuffering READ isBuffering NOTIFY readingsChanged)
    Q_PROPERTY(bool isSeeking READ isSeeking NOTIFY readingsChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY readingsChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY readingsChanged)
    // Shares of the seek bar, 0 to 1.
    Q_PROPERTY(double progressFraction READ progressFraction NOTIFY readingsChanged)
    Q_PROPERTY(double bufferedFraction READ bufferedFraction NOTIFY readingsChanged)
    // The centre button: a spinner instead of its glyph, and no clicks.
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY readingsChanged)
    // The mini player's button: a spinner while buffering and not playing.
    Q_PROPERTY(bool isMiniBusy READ isMiniBusy NOTIFY readingsChanged)
    // The libvlc-only controls (tracks, dimming, "t") are offered.
    Q_PROPERTY(bool offersTracks READ offersTracks NOTIFY readingsChanged)
    // The picture: "vlc", "mpv" or "avplayer", and the surfaces' identities;
    // the stage's surface has none (is not made) while no engine is active.
    Q_PROPERTY(QString surfaceKind READ surfaceKind NOTIFY readingsChanged)
    Q_PROPERTY(QString surfaceIdentity READ surfaceIdentity NOTIFY readingsChanged)
    Q_PROPERTY(QString miniSurfaceIdentity READ miniSurfaceIdentity NOTIFY readingsChanged)
    // The stage shows the picture (else the artwork).
    Q_PROPERTY(bool showsPicture READ showsPicture NOTIFY readingsChanged)

    // ---- episode and series texts ----
    Q_PROPERTY(int seasonNumber READ seasonNumber NOTIFY episodeChanged)
    Q_PROPERTY(int episodeNumber READ episodeNumber NOTIFY episodeChanged)
    // "S2:E5".
    Q_PROPERTY(QString episodeCode READ episodeCode NOTIFY episodeChanged)
    Q_PROPERTY(QString episodeTitle READ episodeTitle NOTIFY detailsChanged)
    Q_PROPERTY(QString seriesName READ seriesName NOTIFY detailsChanged)
    // null when absent.
    Q_PROPERTY(QVariant seriesDescription READ seriesDescription NOTIFY detailsChanged)
    Q_PROPERTY(QVariant seriesGenre READ seriesGenre NOTIFY detailsChanged)
    // "7.0"; empty without a rating.
    Q_PROPERTY(QString ratingText READ ratingText NOTIFY detailsChanged)
    // Empty without TMDB details.
    Q_PROPERTY(QString yearText READ yearText NOTIFY detailsChanged)
    Q_PROPERTY(QString countsText READ countsText NOTIFY detailsChanged)
    // {name, role, initials}; role is the fallback word when unknown.
    Q_PROPERTY(QVariantList castEntries READ castEntries NOTIFY detailsChanged)
    // {id, name, posterURL}.
    Q_PROPERTY(QVariantList similarSeries READ similarSeries NOTIFY detailsChanged)
    Q_PROPERTY(QString artworkURL READ artworkURL NOTIFY detailsChanged)
    // One chip per available season, by season number.
    Q_PROPERTY(EpisodeSeasonChipsModel *seasonChips READ seasonChips CONSTANT)
    Q_PROPERTY(bool hasNextEpisode READ hasNextEpisode NOTIFY nextEpisodeChanged)
    // "Episode 8"; the next episode's own title (empty when it has none or
    // it only repeats the number).
    Q_PROPERTY(QString nextEpisodeHeading READ nextEpisodeHeading NOTIFY nextEpisodeChanged)
    Q_PROPERTY(QString nextEpisodeTitle READ nextEpisodeTitle NOTIFY nextEpisodeChanged)
    // The online subtitle search: the series' TMDB id (null: none known).
    Q_PROPERTY(QVariant subtitleSeriesTmdbId READ subtitleSeriesTmdbId NOTIFY episodeChanged)

public:
    explicit EpisodePlayerController(QObject *parent = nullptr);
    explicit EpisodePlayerController(EpisodePlayerServices services, QObject *parent = nullptr);
    ~EpisodePlayerController() override;

    // The preferences key of the start position the series page hands over.
    static QString startPositionKey(qint64 seriesId, qint64 season, qint64 episode);
    // Where a handed-over value resumes: none at 10 s or less.
    static std::optional<double> resumePosition(double stored);
    // Positions are saved past this, history items past historyThreshold.
    static constexpr double positionThreshold = 30;
    static constexpr double historyThreshold = 60;

    NavigationManager *navigation() const { return m_navigation; }
    void setNavigation(NavigationManager *navigation);
    QVariant episodeValue() const;
    void setEpisodeValue(const QVariant &value);
    QVariant seasonValue() const;
    void setSeasonValue(const QVariant &value);
    QVariant seriesValue() const;
    void setSeriesValue(const QVariant &value);
    void open(const Episode &episode, const Season &season, const Series &series);
    const Episode &episode() const { return m_episode; }
    const Season &season() const { return m_season; }
    const Series &series() const { return m_series; }
    const std::optional<Season> &selectedSeason() const { return m_selectedSeason; }
    const EpisodeSeriesData &seriesData() const { return m_data; }

    PlayerVolume *volume() { return m_core.volume(); }
    SeekAccumulator *keyboardSeek() { return m_core.keyboardSeek(); }
    TrackSelectorController *tracks() { return m_core.tracks(); }
    EpisodeAutoPlay *autoPlay() { return &m_autoPlay; }
    EpisodeRowsModel *episodeRows() { return &m_rows; }
    EpisodeSeasonChipsModel *seasonChips() { return &m_chips; }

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
    bool isHoveringVolume() const { return m_isHoveringVolume; }
    void setHoveringVolume(bool hovering);
    double videoDimLevel() const { return m_core.videoDimLevel(); }
    bool isLoading() const { return m_isLoading; }
    QString streamURL() const { return m_streamURL.value_or(QString()); }
    bool showAutoPlayOverlay() const { return m_autoPlay.isShown() && nextEpisode().has_value(); }

    std::optional<PlayerKind> activeKind() const;
    QString activeKindRaw() const;
    double currentTime() const;
    double duration() const;
    bool isPlaying() const;
    bool isBuffering() const;
    double bufferedTime() const;
    bool isSeeking() const { return m_core.isSeeking(); }
    QString elapsedText() const;
    QString durationText() const;
    double progressFraction() const;
    double bufferedFraction() const;
    bool isBusy() const { return m_isLoading || m_core.isBusy(); }
    bool isMiniBusy() const { return m_core.isMiniBusy(); }
    bool offersTracks() const;
    QString surfaceKind() const;
    QString surfaceIdentity() const;
    QString miniSurfaceIdentity() const;
    bool showsPicture() const { return m_streamURL && !m_core.isPiPPresented(); }

    int seasonNumber() const { return int(m_season.seasonNumber); }
    int episodeNumber() const { return int(m_episode.num); }
    QString episodeCode() const;
    QString episodeTitle() const;
    QString seriesName() const;
    QVariant seriesDescription() const;
    QVariant seriesGenre() const;
    QString ratingText() const;
    QString yearText() const;
    QString countsText() const;
    QVariantList castEntries() const;
    QVariantList similarSeries() const;
    QString artworkURL() const;
    QList<Season> availableSeasons() const;
    std::optional<EpisodeOrder::Next> nextEpisode() const;
    bool hasNextEpisode() const { return nextEpisode().has_value(); }
    QString nextEpisodeHeading() const;
    QString nextEpisodeTitle() const;
    QVariant subtitleSeriesTmdbId() const;

    // ---- lifecycle ----
    // The screen is shown: plays the episode (resuming once) and starts the
    // series data loads. Runs once.
    Q_INVOKABLE void start();
    // The back button: saves, stops and closes the screen.
    Q_INVOKABLE void close();
    // The screen goes by any other way: closes the mini player, saves and
    // stops unless that has been done, ends the timers.
    Q_INVOKABLE void leave();

    // ---- episodes ----
    // A row of the side panel's list: another episode starts from its
    // beginning; the playing one does nothing.
    Q_INVOKABLE void playEpisodeAt(int row);
    Q_INVOKABLE void selectSeason(int seasonNumber);
    Q_INVOKABLE void playNextEpisode();
    Q_INVOKABLE void cancelAutoPlay();
    // Another episode of the series, paired with the season that holds it.
    void playEpisode(const Episode &episode, const Season &season);

    // ---- keys and commands ----
    // The twelve keys; true for each of them (the press is handled), false
    // for any other key.
    Q_INVOKABLE bool handleKey(int key, const QString &text);
    Q_INVOKABLE void togglePlayPause();
    // The centre button: nothing while busy.
    Q_INVOKABLE void playPauseIfReady();
    Q_INVOKABLE void miniPlayerPlayPause();
    Q_INVOKABLE void queueSeek(int direction);
    Q_INVOKABLE void seekBackward10();
    Q_INVOKABLE void seekForward10();
    Q_INVOKABLE void adjustVolume(double delta);
    Q_INVOKABLE void toggleMute();
    Q_INVOKABLE void handleEscapeKey();
    Q_INVOKABLE void toggleWindowFullScreen();
    Q_INVOKABLE void showInformation();
    Q_INVOKABLE void closeFullscreenPanel();
    Q_INVOKABLE void toggleSidebar();
    Q_INVOKABLE void openTrackSelector();
    Q_INVOKABLE void cycleVideoDim();
    // ---- pointer ----
    Q_INVOKABLE void handleHover(bool inside);
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void scheduleControlsHide();
    // The controls' auto-hide on (the default) or off (tests that read the
    // controls pin it off).
    void setAutoHideEnabled(bool enabled) { m_core.setAutoHideEnabled(enabled); }
    Q_INVOKABLE void togglePictureInPicture();
    Q_INVOKABLE void closeMiniPlayer();
    // The seek bar: the pointer at `fraction` of its width.
    Q_INVOKABLE void scrubTo(double fraction);
    Q_INVOKABLE void endScrub(double fraction);
    // ---- sheets ----
    Q_INVOKABLE void openOnlineSubtitleSearch();
    // The subtitle sheet's file, to the libvlc engine, selected.
    Q_INVOKABLE void loadDownloadedSubtitle(const QUrl &file, const QString &name);

    // The libvlc engine's end of stream (also called by its signal).
    Q_INVOKABLE void handlePlaybackEnded();

signals:
    void navigationChanged();
    void episodeChanged();
    void viewStateChanged();
    void playbackChanged();
    void readingsChanged();
    void detailsChanged();
    void nextEpisodeChanged();

private:
    std::optional<QString> addressOf(const Episode &episode) const;
    void startPlayback();
    void playWithResume(const QString &address);
    void saveProgressAndStop();
    void startAutoPlayCountdown();
    void applySeriesInfo();
    void setSelectedSeason(const std::optional<Season> &season);
    void refreshRows();
    void refreshChips();
    void followEndOfStream();
    PlaybackEngine *activeEngine() const;
    AppLanguage language() const;

    EpisodePlayerServices m_services;
    QPointer<NavigationManager> m_navigation;
    Episode m_episode;
    Season m_season;
    Series m_series;
    std::optional<Season> m_selectedSeason;
    PlayerCore m_core;
    EpisodeAutoPlay m_autoPlay;
    EpisodeSeriesData m_data;
    EpisodeRowsModel m_rows;
    EpisodeSeasonChipsModel m_chips;

    bool m_isHoveringVolume = false;
    std::optional<QString> m_streamURL;
    bool m_isLoading = true;

    bool m_started = false;
    bool m_left = false;
    // Set once the playing episode's progress has been saved and playback
    // stopped; a new episode's start clears it.
    bool m_stopped = false;
    QPointer<QObject> m_endOfStreamSource;
    QMetaObject::Connection m_endOfStreamConnection;
};
