/*
 * A black item that follows whether it shows: its own visibility, and its window's through a
 * connection renewed on each scene change. When it comes to show, it embeds the shared drawable
 * with its remembered player, and again after the current event. When it stops showing, it hands
 * the drawable back through leave.
 */
#include "app/playback/vlc/VLCDrawableContainerView.h"

#include "app/playback/vlc/VLCActualDrawableView.h"
#include "app/playback/vlc/VLCMediaPlayer.h"

#include <QQuickWindow>
#include <QSGRectangleNode>
#include <QTimer>

VLCDrawableContainerView::VLCDrawableContainerView(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
    // This is a single signal of the shared drawable, so every container re-reads holdsDrawable on
    // any move.
    connect(&VLCActualDrawableView::shared(), &VLCActualDrawableView::containerChanged, this,
        &VLCDrawableContainerView::holdsDrawableChanged);
    // Made inside a window already: the base class saw that scene change.
    watchWindow(window());
}

VLCDrawableContainerView::~VLCDrawableContainerView()
{
    // QObject's part, which clears the drawable's pointers to this item, is destroyed after this
    // body, so leave still finds this item as the holder.
    VLCActualDrawableView::shared().leave(this);
}

void VLCDrawableContainerView::setMediaPlayer(VLCMediaPlayer *player)
{
    if (m_mediaPlayer == player)
        return;
    VLCActualDrawableView &drawable = VLCActualDrawableView::shared();
    // Read before the player changes. Example: the drawable sits in a showing full-screen
    // container and the inline one gets a new player; the inline one only keeps it for its next
    // embed.
    const bool mayTakePicture
        = holdsDrawable() || !drawable.container() || !drawable.container()->showsPicture();
    m_mediaPlayer = player;
    emit mediaPlayerChanged();
    if (player && mayTakePicture && showsPicture())
        attachMediaPlayer(player);
}

void VLCDrawableContainerView::setVideoSink(QVideoSink *sink)
{
    if (m_videoSink == sink)
        return;
    m_videoSink = sink;
    emit videoSinkChanged();
}

bool VLCDrawableContainerView::holdsDrawable() const
{
    return VLCActualDrawableView::shared().container() == this;
}

void VLCDrawableContainerView::attachMediaPlayer(VLCMediaPlayer *player)
{
    if (m_mediaPlayer != player) {
        m_mediaPlayer = player;
        emit mediaPlayerChanged();
    }
    embed();
    scheduleReembed();
}

void VLCDrawableContainerView::embed()
{
    VLCActualDrawableView &drawable = VLCActualDrawableView::shared();
    drawable.embedInto(this);
    drawable.attachMediaPlayer(m_mediaPlayer);
}

bool VLCDrawableContainerView::showsPicture() const
{
    return isVisible() && window() && window()->isVisible();
}

void VLCDrawableContainerView::scheduleReembed()
{
    // Bound to this item, so the call is dropped if the item is destroyed first. Showing is
    // checked again because it may have changed in the meantime.
    QTimer::singleShot(0, this, [this] {
        if (m_mediaPlayer && showsPicture())
            embed();
    });
}

void VLCDrawableContainerView::watchWindow(QQuickWindow *window)
{
    // Drops the previous window's connection, so only the current window's visibility reaches
    // showingChanged.
    disconnect(m_windowVisibility);
    if (window)
        m_windowVisibility = connect(window, &QWindow::visibleChanged, this, [this] { showingChanged(); });
}

void VLCDrawableContainerView::showingChanged()
{
    if (showsPicture()) {
        if (m_mediaPlayer)
            embed();
        scheduleReembed();
    } else {
        VLCActualDrawableView::shared().leave(this);
    }
}

void VLCDrawableContainerView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchWindow(value.window);
        showingChanged();
    } else if (change == ItemVisibleHasChanged) {
        showingChanged();
    }
}

void VLCDrawableContainerView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
    // Only a change in size embeds again; a move alone does not.
    if (m_mediaPlayer && showsPicture() && newGeometry.size() != oldGeometry.size())
        embed();
}

QSGNode *VLCDrawableContainerView::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGRectangleNode *>(oldNode);
    // The first call makes the node; later calls only follow the item's bounds.
    if (!node) {
        node = window()->createRectangleNode();
        node->setColor(Qt::black);
    }
    node->setRect(boundingRect());
    return node;
}
