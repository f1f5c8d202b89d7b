#pragma once

#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCMediaPlayer.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class VLCNativeLibrary;
class VLCNativeMedia;
struct libvlc_media_player_t;

// A media player over the libvlc 3 C API. libvlc decodes into memory
// pictures (32-bit RGB, at the stream's own frame size) that the player
// hands to its drawable from libvlc's video thread; the drawable can change
// at any time, also while a stream plays, without disturbing the stream.
// Keeps its library alive.
//
// The calls that change the player (media, play, pause, stop, time, rate,
// volume, tracks) and its release run in order on the libvlc command queue
// (VLCCommandQueue), so a channel change never makes the main thread wait
// for libvlc to stop the previous stream. Until the queue has run them, the
// player reports the state they lead to (stopped after stop or a new media,
// opening after play, paused after pause) and no time, position, picture
// size or tracks of a stream it is leaving: libvlc holds the player while it
// stops a stream, and the main thread asking it then would wait for the
// stream's threads to end. Adding a slave file waits for the queue: its
// answer depends on the media the player holds.
class VLCNativeMediaPlayer final : public VLCMediaPlayer
{
    Q_OBJECT

public:
    // None when libvlc refuses a player. `prepared`: a player made before on
    // `library`, taken over instead of making one.
    static std::unique_ptr<VLCNativeMediaPlayer> create(
        std::shared_ptr<VLCNativeLibrary> library, libvlc_media_player_t *prepared = nullptr);
    ~VLCNativeMediaPlayer() override;

    VLCActualDrawableView *drawable() const override { return m_drawable; }
    void setDrawable(VLCActualDrawableView *view) override;
    std::shared_ptr<VLCMedia> media() const override { return m_media; }
    void setMedia(std::shared_ptr<VLCMedia> media) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setRate(float rate) override;
    void setAudioVolume(int volume) override;
    qint32 time() const override;
    void setTime(qint32 milliseconds) override;
    float position() const override;
    void setPosition(float position) override;
    VLCPlayerState state() const override;
    bool isSeekable() const override;
    QSizeF videoSize() const override;
    std::optional<QStringList> audioTrackNames() const override;
    std::optional<QList<int>> audioTrackIndexes() const override;
    int currentAudioTrackIndex() const override;
    void setCurrentAudioTrackIndex(int index) override;
    std::optional<QStringList> videoSubTitlesNames() const override;
    std::optional<QList<int>> videoSubTitlesIndexes() const override;
    int currentVideoSubTitleIndex() const override;
    void setCurrentVideoSubTitleIndex(int index) override;
    bool addPlaybackSlave(const QUrl &url, SlaveType type, bool enforce) override;

    // The picture size libvlc's video output was set up with last (0 x 0
    // before the first picture).
    QSize pictureSize() const;

    struct FrameBridge;

private:
    VLCNativeMediaPlayer(std::shared_ptr<VLCNativeLibrary> library, libvlc_media_player_t *player);

    // Queues `call` on the command queue. `leadsTo`: the state reported until
    // the queue has run it; none keeps what is reported now.
    void queue(std::function<void(libvlc_media_player_t *)> call,
        std::optional<VLCPlayerState> leadsTo = std::nullopt);
    bool hasQueuedCalls() const;
    // A stop, a new media or a start is still queued: the old stream's time
    // and picture are no longer this player's.
    bool isLeavingStream() const;
    VLCPlayerState libvlcState() const;

    std::shared_ptr<VLCNativeLibrary> m_library;
    libvlc_media_player_t *m_player;
    std::unique_ptr<FrameBridge> m_bridge;
    QPointer<VLCActualDrawableView> m_drawable;
    std::shared_ptr<VLCMedia> m_media;
    // Calls queued and not run yet (the queue's thread counts down).
    std::shared_ptr<std::atomic<int>> m_queued;
    VLCPlayerState m_queuedState = VLCPlayerState::stopped;
};
