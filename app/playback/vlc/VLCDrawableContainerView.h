#pragma once

#include "app/playback/vlc/VLCMediaPlayer.h"

#include <QPointer>
#include <QQuickItem>
#include <QVideoSink>

// A place on a screen where the libvlc engine's picture shows: a black item
// that takes the shared drawable (VLCActualDrawableView::shared()) and shows
// its pictures in `videoSink` (the sink of a VideoOutput laid over it).
//
// It embeds the drawable and binds it to its media player when the player
// is attached, when it comes to show (visible in a visible window) and on
// every change of its size (a layout pass takes the picture back); it lets
// the picture go back to the previous container when it stops showing. A
// new player from a rebuilt engine takes the picture over where it is.
//
// Main thread only.
class VLCDrawableContainerView : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(VLCMediaPlayer *mediaPlayer READ mediaPlayer WRITE setMediaPlayer NOTIFY mediaPlayerChanged)
    Q_PROPERTY(QVideoSink *videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
    // True while the shared drawable sits in this container.
    Q_PROPERTY(bool holdsDrawable READ holdsDrawable NOTIFY holdsDrawableChanged)

public:
    explicit VLCDrawableContainerView(QQuickItem *parent = nullptr);
    ~VLCDrawableContainerView() override;

    VLCMediaPlayer *mediaPlayer() const { return m_mediaPlayer; }
    // The player a screen's binding gives (the engine's current player):
    // attached at once when this container holds the picture or no container
    // does; otherwise kept for the next time this container embeds.
    void setMediaPlayer(VLCMediaPlayer *player);
    QVideoSink *videoSink() const { return m_videoSink; }
    void setVideoSink(QVideoSink *sink);
    bool holdsDrawable() const;

    // Remembers `player`, embeds the shared drawable here and binds it to the
    // player, and embeds once more after the current event.
    Q_INVOKABLE void attachMediaPlayer(VLCMediaPlayer *player);
    // Takes the shared drawable into this container and binds it to the
    // remembered player.
    void embed();
    // Visible, in a window that is visible.
    bool showsPicture() const;

signals:
    void mediaPlayerChanged();
    void videoSinkChanged();
    void holdsDrawableChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *) override;

private:
    void scheduleReembed();
    void watchWindow(QQuickWindow *window);
    void showingChanged();

    QPointer<VLCMediaPlayer> m_mediaPlayer;
    QPointer<QVideoSink> m_videoSink;
    QMetaObject::Connection m_windowVisibility;
};
