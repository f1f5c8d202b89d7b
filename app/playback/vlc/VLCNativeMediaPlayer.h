#pragma once

#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCMediaPlayer.h"

#include <QPointer>

#include <memory>

class VLCNativeLibrary;
class VLCNativeMedia;
struct libvlc_media_player_t;

// A media player over the libvlc 3 C API. libvlc decodes into memory
// pictures (32-bit RGB, at the stream's own frame size) that the player
// hands to its drawable from libvlc's video thread; the drawable can change
// at any time, also while a stream plays, without disturbing the stream.
// Keeps its library alive.
class VLCNativeMediaPlayer final : public VLCMediaPlayer
{
    Q_OBJECT

public:
    // None when libvlc refuses a player.
    static std::unique_ptr<VLCNativeMediaPlayer> create(std::shared_ptr<VLCNativeLibrary> library);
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

    std::shared_ptr<VLCNativeLibrary> m_library;
    libvlc_media_player_t *m_player;
    std::unique_ptr<FrameBridge> m_bridge;
    QPointer<VLCActualDrawableView> m_drawable;
    std::shared_ptr<VLCMedia> m_media;
};
