#pragma once

#include "app/playback/vlc/VLCDrawableContainerView.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

class VLCMediaPlayer;

// The drawable of the libvlc engine's media player: where its pictures go.
// libvlc hands decoded pictures to the player's memory callbacks; the player
// passes them to its drawable, which shows them in the video sink of the
// container it currently sits in (or in a sink set directly). One drawable,
// `shared()`, serves the whole program: the player screens' containers take
// it in turn, so moving the picture between the inline view, a full-screen
// window and the mini-player never touches the player or its stream.
//
// At any moment the shared drawable sits in at most one container: the one
// that embedded it last. When that container stops showing (hidden, out of
// its window, destroyed), the drawable goes back to the most recent earlier
// container that still shows.
//
// Lives on the main thread; pictures may arrive from any thread through its
// inbox and are shown on the main thread (only the newest picture waiting
// is shown; older ones are dropped when the main thread is busy).
class VLCActualDrawableView : public QObject
{
    Q_OBJECT

public:
    // The thread-safe entrance of pictures. A media player keeps the inbox
    // of its drawable; the inbox outlives the view and drops pictures once
    // the view is gone.
    class FrameInbox : public std::enable_shared_from_this<FrameInbox>
    {
    public:
        void push(const QVideoFrame &frame);

    private:
        friend class VLCActualDrawableView;
        void deliver();

        QMutex m_mutex;
        QVideoFrame m_latest;
        bool m_posted = false;
        QPointer<VLCActualDrawableView> m_owner; // read on the main thread only
    };

    explicit VLCActualDrawableView(QObject *parent = nullptr);
    ~VLCActualDrawableView() override;

    // The drawable of the running program; made on first use, never released.
    static VLCActualDrawableView &shared();

    std::shared_ptr<FrameInbox> frameInbox() const { return m_inbox; }

    // The container the view sits in; none before the first embed or when no
    // container that took it still shows.
    VLCDrawableContainerView *container() const { return m_container; }
    // Puts the view into `container` (taking it out of any other).
    void embedInto(VLCDrawableContainerView *container);
    // `container` no longer shows the picture: when the view sits in it, the
    // view goes back to the latest earlier container that still shows.
    void leave(VLCDrawableContainerView *container);

    // A sink used while the view sits in no container (a screen without a
    // container, tests, benchmarks).
    QVideoSink *videoSink() const { return m_directSink; }
    void setVideoSink(QVideoSink *sink);
    // Where pictures go now.
    QVideoSink *currentSink() const;

    // The media player the view was last given.
    VLCMediaPlayer *mediaPlayer() const { return m_mediaPlayer; }
    // Remembers `player` and makes this view its drawable, now and once more
    // after the current event.
    void attachMediaPlayer(VLCMediaPlayer *player);
    // Makes this view the remembered player's drawable unless it already is.
    void bindDrawable();

    // Pictures shown so far.
    qint64 framesShown() const { return m_framesShown; }

signals:
    void containerChanged();
    void frameShown(const QVideoFrame &frame);

private:
    void show(const QVideoFrame &frame);

    std::shared_ptr<FrameInbox> m_inbox;
    QPointer<VLCDrawableContainerView> m_container;
    // Containers in the order they last embedded the view (newest last).
    QList<QPointer<VLCDrawableContainerView>> m_history;
    QPointer<QVideoSink> m_directSink;
    QPointer<VLCMediaPlayer> m_mediaPlayer;
    qint64 m_framesShown = 0;
    // The picture shown last, for a container the view moves into.
    QVideoFrame m_lastFrame;
};
