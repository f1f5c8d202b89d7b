#pragma once

#include "app/playback/PlaybackClock.h"
#include "shared/model/Channel.h"

#include <QMetaObject>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

class PlaybackCoordinator;
class PlaybackEngine;

// The live TV screen's inline player: starts the selected channel through
// the shared playback coordinator, keeps the player's controls ("chrome")
// shown and hides them after a while, plays and pauses, sets the volume and
// opens the full-screen and mini-player windows. The three presentations
// (inline, full screen, mini-player) show the same state and act on the
// same engine.
//
// Zapping: each start supersedes the one before. The stream address is
// looked up once control is back in the event loop, and only for the newest
// channel, so a burst of switches starts one stream; the engines' playing
// and buffering flags are shown only while the coordinator's request is
// the current channel's.
//
// Main thread only; the hide timer runs on the injected clock.
class LiveTVPlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The channel to play (a Channel); null for none.
    Q_PROPERTY(QVariant channel READ channelValue WRITE setChannelValue NOTIFY channelChanged)
    Q_PROPERTY(QString channelId READ channelId NOTIFY channelChanged)
    Q_PROPERTY(QString channelName READ channelName NOTIFY channelChanged)
    // The category name; null when the channel has none.
    Q_PROPERTY(QVariant channelCategoryName READ channelCategoryName NOTIFY channelChanged)
    // The logo address when it is a valid one; empty otherwise.
    Q_PROPERTY(QString channelLogo READ channelLogo NOTIFY channelChanged)
    Q_PROPERTY(QString streamURL READ streamURLText NOTIFY playbackChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY playbackChanged)
    Q_PROPERTY(bool showChrome READ showChrome NOTIFY chromeChanged)
    Q_PROPERTY(bool isHovering READ isHovering NOTIFY chromeChanged)
    // Whether the chrome shows in a presentation that does not keep it.
    Q_PROPERTY(bool chromeVisible READ chromeVisible NOTIFY chromeChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(QString muteSymbol READ muteSymbol NOTIFY volumeChanged)
    Q_PROPERTY(bool isFullscreenPresented READ isFullscreenPresented WRITE setFullscreenPresented NOTIFY
            presentationChanged)
    Q_PROPERTY(bool isPiPPresented READ isPiPPresented WRITE setPiPPresented NOTIFY presentationChanged)
    // Raw value of the coordinator's engine; empty for none.
    Q_PROPERTY(QString activeKind READ activeKind NOTIFY engineChanged)
    Q_PROPERTY(bool activeEngineIsPlaying READ activeEngineIsPlaying NOTIFY engineChanged)
    Q_PROPERTY(bool activeEngineIsBuffering READ activeEngineIsBuffering NOTIFY engineChanged)
    // Play/pause is offered (neither loading nor buffering).
    Q_PROPERTY(bool canTogglePlayback READ canTogglePlayback NOTIFY chromeChanged)
    // Which surface shows the picture: "avplayer", "mpv" or "vlc".
    Q_PROPERTY(QString surfaceKind READ surfaceKind NOTIFY engineChanged)
    // Changes with the channel, its address and the engine: a new surface.
    Q_PROPERTY(QString surfaceIdentity READ surfaceIdentity NOTIFY engineChanged)
    // Whether the inline presentation makes the engine's surface now: once
    // the address is known. The platform player's surface is costly to
    // make (its media framework sets up a sink on the main thread) and
    // that engine decodes without it, so its surface is made only once it
    // plays the current channel, and kept until the channel, address or
    // engine changes: an attempt that fails and falls back to the next
    // engine makes none. The libvlc and libmpv engines give their pictures
    // only through their view (libmpv loads a stream only once its view
    // gave it a render context), so theirs comes at once. Until a surface
    // comes the black fill stands where the picture will be.
    Q_PROPERTY(bool showsSurface READ showsSurface NOTIFY engineChanged)

public:
    // The playback address of a channel with a stream id; none when it
    // cannot be made.
    using StreamAddress = std::function<std::optional<QString>(const Channel &)>;

    // How long the chrome stays after a reveal.
    static constexpr PlaybackClock::Duration hideDelay { 1800 };

    // Over the shared coordinator, the shared provider client and the event
    // loop's clock.
    explicit LiveTVPlayerController(QObject *parent = nullptr);
    LiveTVPlayerController(PlaybackCoordinator &coordinator, StreamAddress address, PlaybackClock &clock,
        QObject *parent = nullptr);
    // Leaves the screen when it has not been told so.
    ~LiveTVPlayerController() override;

    const std::optional<Channel> &channel() const { return m_channel; }
    void setChannel(const std::optional<Channel> &channel);
    QVariant channelValue() const;
    void setChannelValue(const QVariant &value);
    QString channelId() const { return m_channel ? m_channel->id : QString(); }
    QString channelName() const { return m_channel ? m_channel->name : QString(); }
    QVariant channelCategoryName() const;
    QString channelLogo() const;
    const std::optional<QString> &streamURL() const { return m_streamURL; }
    QString streamURLText() const { return m_streamURL.value_or(QString()); }
    bool isLoading() const { return m_isLoading; }
    bool showChrome() const { return m_showChrome; }
    bool isHovering() const { return m_isHovering; }
    bool chromeVisible() const;
    double volume() const { return m_volume; }
    QString muteSymbol() const;
    bool isFullscreenPresented() const { return m_isFullscreenPresented; }
    void setFullscreenPresented(bool presented);
    bool isPiPPresented() const { return m_isPiPPresented; }
    void setPiPPresented(bool presented);
    QString activeKind() const;
    bool activeEngineIsPlaying() const;
    bool activeEngineIsBuffering() const;
    bool canTogglePlayback() const { return !m_isLoading && !isStarting() && !activeEngineIsBuffering(); }
    // This player's channel is requested and no engine plays it yet.
    bool isStarting() const;
    QString surfaceKind() const;
    QString surfaceIdentity() const;
    bool showsSurface() const;

    // The player came on screen: starts its channel.
    Q_INVOKABLE void appear();
    // The player left the screen (also hidden with it): closes both
    // windows and stops its channel. Shown again, appear() starts the
    // channel again.
    Q_INVOKABLE void disappear();
    // A tap that no button took.
    Q_INVOKABLE void tap();
    Q_INVOKABLE void pointerEntered();
    Q_INVOKABLE void pointerExited();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void toggleMute();
    // The slider moved.
    Q_INVOKABLE void setVolumeLevel(double level);
    Q_INVOKABLE void toggleFullscreen();
    Q_INVOKABLE void togglePictureInPicture();
    Q_INVOKABLE void closePictureInPicture();
    // The full-screen content came on screen.
    Q_INVOKABLE void fullscreenShown();

signals:
    void channelChanged();
    void playbackChanged();
    void chromeChanged();
    void volumeChanged();
    void presentationChanged();
    void engineChanged();

private slots:
    // An engine's playing or buffering flag changed.
    void deliverEngineChange();

private:
    void startPlayback();
    void lookUpAddress(quint64 generation);
    void revealChrome(bool autoHide);
    void scheduleChromeHide();
    void showChromeNow();
    void setShowChrome(bool value);
    // The engine whose flags the player shows (the libvlc engine while none
    // is active); none while it has not been made.
    PlaybackEngine *flagEngine() const;
    // Whether the coordinator's request is the current channel's.
    bool requestIsCurrent() const;
    void watchEngine();
    // Called before each engineChanged: remembers the surface whose engine
    // has played.
    void notePlayingSurface();

    PlaybackCoordinator &m_coordinator;
    StreamAddress m_address;
    PlaybackClock &m_clock;

    std::optional<Channel> m_channel;
    std::optional<QString> m_streamURL;
    bool m_isLoading = false;
    quint64 m_loadGeneration = 0;
    ScheduledCall m_loadCall;
    bool m_showChrome = true;
    bool m_isHovering = false;
    double m_volume = 1.0;
    ScheduledCall m_chromeCall;
    bool m_isFullscreenPresented = false;
    bool m_isPiPPresented = false;
    bool m_shown = false;
    // The surface identity for which the engine has played.
    QString m_playedSurface;
    // The channel the last start was for.
    QString m_startedChannelId;
    QMetaObject::Connection m_playingConnection;
    QMetaObject::Connection m_bufferingConnection;
};
