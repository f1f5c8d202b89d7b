/*
 * Pictures enter through the inbox from any thread. push keeps only the newest one and posts at
 * most one queued deliver to the main thread until that deliver runs; deliver hands the frame to
 * the view. The view counts the frame, remembers it and sets it on the current sink: the holding
 * container's sink, or else the direct one. embedInto and leave keep the containers newest last,
 * so leave can fall back to an earlier one that still shows.
 */
#include "app/playback/vlc/VLCActualDrawableView.h"

#include "app/playback/vlc/VLCDrawableContainerView.h"
#include "app/playback/vlc/VLCMediaPlayer.h"

#include <QCoreApplication>
#include <QTimer>

// ---- inbox ----

void VLCActualDrawableView::FrameInbox::push(const QVideoFrame &frame)
{
    {
        QMutexLocker lock(&m_mutex);
        m_latest = frame;
        // A deliver is already queued and will take this newer frame; the frame it replaced is
        // dropped.
        if (m_posted)
            return;
        m_posted = true;
    }
    // The application object lives on the main thread; the queued call holds
    // the inbox, which outlives the view if need be.
    if (QCoreApplication *app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app, [inbox = shared_from_this()] { inbox->deliver(); }, Qt::QueuedConnection);
    }
}

void VLCActualDrawableView::FrameInbox::deliver()
{
    QVideoFrame frame;
    {
        QMutexLocker lock(&m_mutex);
        frame = m_latest;
        // Cleared under the lock, so a push after this point queues a new deliver instead of being
        // lost.
        m_latest = QVideoFrame();
        m_posted = false;
    }
    // m_owner is null once the view is destroyed, so pictures pushed after that are dropped here.
    if (m_owner && frame.isValid())
        m_owner->show(frame);
}

// ---- view ----

VLCActualDrawableView::VLCActualDrawableView(QObject *parent)
    : QObject(parent)
    , m_inbox(std::make_shared<FrameInbox>())
{
    m_inbox->m_owner = this;
}

VLCActualDrawableView::~VLCActualDrawableView() = default;

VLCActualDrawableView &VLCActualDrawableView::shared()
{
    static VLCActualDrawableView *view = new VLCActualDrawableView(); // lives as long as the process
    return *view;
}

void VLCActualDrawableView::embedInto(VLCDrawableContainerView *container)
{
    if (!container)
        return;
    // Each container appears once, at the place of its latest embed; dead entries are pruned on
    // the way.
    m_history.removeIf([container](const QPointer<VLCDrawableContainerView> &entry) {
        return entry.isNull() || entry == container;
    });
    m_history.append(container);
    if (m_container != container) {
        m_container = container;
        // The player sends no picture again while paused: the new container
        // starts with the one shown last.
        if (QVideoSink *sink = currentSink(); sink && m_lastFrame.isValid())
            sink->setVideoFrame(m_lastFrame);
        emit containerChanged();
    }
}

void VLCActualDrawableView::leave(VLCDrawableContainerView *container)
{
    m_history.removeIf([container](const QPointer<VLCDrawableContainerView> &entry) {
        return entry.isNull() || entry == container;
    });
    // Leaving a container that does not hold the view only prunes the history. With no holder at
    // all, the fallback below still runs.
    if (m_container != container && !m_container.isNull())
        return;
    const bool wasInside = !m_container.isNull();
    m_container = nullptr;
    // Back to the latest earlier container that still shows; it embeds the
    // view again with its own player.
    for (qsizetype i = m_history.size() - 1; i >= 0; --i) {
        VLCDrawableContainerView *previous = m_history.at(i);
        if (previous && previous->showsPicture()) {
            // embed goes through embedInto, which emits containerChanged itself.
            previous->embed();
            return;
        }
    }
    if (wasInside)
        emit containerChanged();
}

void VLCActualDrawableView::setVideoSink(QVideoSink *sink)
{
    m_directSink = sink;
}

QVideoSink *VLCActualDrawableView::currentSink() const
{
    if (m_container)
        return m_container->videoSink();
    return m_directSink;
}

void VLCActualDrawableView::attachMediaPlayer(VLCMediaPlayer *player)
{
    // The last picture of another player is dropped, so a container the view moves into later does
    // not start with it.
    if (m_mediaPlayer != player)
        m_lastFrame = QVideoFrame();
    m_mediaPlayer = player;
    bindDrawable();
    // The deferred call changes nothing unless the player's drawable was set to something else in
    // the meantime.
    QTimer::singleShot(0, this, [this] { bindDrawable(); });
}

void VLCActualDrawableView::bindDrawable()
{
    if (!m_mediaPlayer)
        return;
    if (m_mediaPlayer->drawable() == this)
        return;
    m_mediaPlayer->setDrawable(this);
}

void VLCActualDrawableView::show(const QVideoFrame &frame)
{
    ++m_framesShown;
    m_lastFrame = frame;
    if (QVideoSink *sink = currentSink())
        sink->setVideoFrame(frame);
    emit frameShown(frame);
}
