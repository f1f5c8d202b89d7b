#pragma once

#include "ActiveEngineReadings.h"
#include "PlayerVolume.h"
#include "SeekAccumulator.h"
#include "TrackSelectorController.h"
#include "app/playback/PlaybackClock.h"
#include "shared/model/PlayerKind.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class NotificationCenter;
class PlaybackCoordinator;
class PlaybackEngine;

// What the film and the episode player share: the readings of the active
// engine, play and pause, skips, the gathered keyboard seek and seek-bar
// drags, volume and mute, the controls and their auto-hide, full screen
// with the side panel's memory, the information panel, dimming, the mini
// player, and the track and subtitle sheets. Each player screen owns one
// and adds what is its own (what plays, saving, its keys beyond these).
//
// Main thread only; timers run on the injected clock.
class PlayerCore : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        PlaybackCoordinator *coordinator = nullptr;
        PlaybackClock *clock = nullptr;
        NotificationCenter *notifications = nullptr;
        // Full screen of the application window (announced through
        // `notifications` when it happens).
        std::function<void()> toggleWindowFullScreen;
        // The libvlc engine when it has been made, and the stored settings,
        // for the track sheet.
        TrackSelectorController::EngineSource vlc;
        TrackSelectorController::SettingsLoad loadSettings;
        TrackSelectorController::SettingsSave saveSettings;
    };

    explicit PlayerCore(Services services, QObject *parent = nullptr);
    ~PlayerCore() override;

    PlayerVolume *volume() { return &m_volume; }
    SeekAccumulator *keyboardSeek() { return &m_seek; }
    TrackSelectorController *tracks() { return &m_tracks; }

    // ---- readings ----
    PlaybackEngine *activeEngine() const;
    std::optional<PlayerKind> activeKind() const;
    QString activeKindRaw() const;
    // The position shown: the time under the pointer while the seek bar is
    // dragged, else the engine's.
    double position() const;
    double duration() const;
    bool isPlaying() const;
    bool isBuffering() const;
    double bufferedTime() const;
    bool isSeeking() const { return m_isSeeking; }
    QString elapsedText() const;
    QString durationText() const;
    double progressFraction() const;
    double bufferedFraction() const;
    // A stream has been asked for and no engine has confirmed it yet (the
    // first attempt, a fallback, a reconnection).
    bool isStarting() const;
    // The centre button shows the loading indicator and takes no clicks.
    bool isBusy() const { return isStarting() || isBuffering(); }
    // The mini player's button: busy while buffering and not playing.
    bool isMiniBusy() const { return isBuffering() && !isPlaying(); }
    // The libvlc-only controls (tracks, dimming, "t"): before any engine, or
    // with libvlc.
    bool offersTracks() const;
    // "vlc", "mpv" or "avplayer"; "vlc" before any engine.
    QString surfaceKind() const;
    // The identity suffix of a surface of that kind: "vlc", "mpv" or "av".
    QString surfaceSuffix() const;

    // ---- view state ----
    bool showControls() const { return m_showControls; }
    bool showSidebar() const { return m_showSidebar; }
    bool isFullscreen() const { return m_isFullscreen; }
    bool showFullscreenPanel() const { return m_showFullscreenPanel; }
    bool isPiPPresented() const { return m_isPiPPresented; }
    void setPiPPresented(bool presented);
    bool showTrackSelector() const { return m_showTrackSelector; }
    void setShowTrackSelector(bool show);
    bool showVideoInfo() const { return m_showVideoInfo; }
    void setShowVideoInfo(bool show);
    bool showOnlineSubtitleSheet() const { return m_showOnlineSubtitleSheet; }
    void setShowOnlineSubtitleSheet(bool show);
    double videoDimLevel() const { return m_videoDimLevel; }

    // ---- keys ----
    // Space, the arrows, "f", "m", "i", "s", "t": true for each (the press
    // is handled), false for any other key. Escape is the screen's own.
    bool handleKey(int key, const QString &text);
    // Escape in full screen leaves it (true); otherwise false: the screen
    // closes itself.
    bool leaveFullScreenOnEscape();

    // ---- commands ----
    void togglePlayPause();
    // Play/pause of the centre button: nothing while busy.
    void playPauseIfReady();
    void miniPlayerPlayPause();
    void accumulateSeek(int direction);
    void skipBackward();
    void skipForward();
    void stepVolume(double step);
    void toggleMute();
    void toggleWindowFullScreen();
    void showInformation();
    void closeFullscreenPanel();
    void handleSidebarKey();
    void toggleSidebar();
    void handleTrackKey();
    void openTrackSelector();
    // The appearance button: the next dimming level.
    void cycleVideoDim();
    // ---- pointer ----
    void handleHover(bool inside);
    void toggleControls();
    void scheduleAutoHide();
    // The controls' auto-hide on (the default) or off: off, they stay as
    // they are until the user toggles them (tests that read the controls
    // pin it off).
    void setAutoHideEnabled(bool enabled);
    void togglePictureInPicture();
    void closeMiniPlayer();
    // The seek bar: the pointer at `fraction` of its width.
    void scrubTo(double fraction);
    void endScrub(double fraction);
    // ---- sheets ----
    void openOnlineSubtitleSearch();

    // The screen goes: drops a gathered seek and every pending timer.
    void leave();

signals:
    void viewStateChanged();
    void readingsChanged();

private:
    void applyAccumulatedSeek(double seconds);
    void seekActive(double target);
    void seekBy(double seconds);
    void fullScreenEntered();
    void fullScreenExited();
    void setShowControls(bool show);
    void changeViewState(bool &field, bool value);
    // The item has come to a stop the user must act on: played to its end,
    // or failed for good.
    bool standsStopped() const;
    void showControlsOnceStopped();

    Services m_services;
    ActiveEngineReadings m_readings;
    PlayerVolume m_volume;
    SeekAccumulator m_seek;
    TrackSelectorController m_tracks;

    bool m_showControls = true;
    bool m_showSidebar = true;
    bool m_sidebarWasVisibleBeforeFullscreen = true;
    bool m_isFullscreen = false;
    bool m_showFullscreenPanel = false;
    bool m_isPiPPresented = false;
    bool m_showTrackSelector = false;
    bool m_showVideoInfo = false;
    bool m_showOnlineSubtitleSheet = false;
    double m_videoDimLevel = 0;
    bool m_isSeeking = false;
    double m_seekTime = 0;
    bool m_autoHideEnabled = true;
    // The controls were brought out for the stop that still holds (the
    // user may hide them again).
    bool m_shownForStop = false;

    ScheduledCall m_hideControls;
    ScheduledCall m_openSubtitleSheet;
};
