#pragma once

#include <QMutex>
#include <QObject>

#include <atomic>
#include <memory>

class MPVRenderContext;

// The main-thread end of one render context (and of the request that makes
// it). Render threads and libmpv's threads only post to it; its signals
// come on the main thread, where the engine listens.
//
// Its address is the context of libmpv's render-update callback, so it
// outlives the render context: the context holds it and clears the callback
// before it is freed; the target itself goes with deleteLater once the last
// holder lets go (see make()).
class MPVRenderCallbackTarget : public QObject
{
    Q_OBJECT

public:
    // A target living on the calling thread (the main thread), released by
    // deleteLater when the last reference goes, from whichever thread.
    static std::shared_ptr<MPVRenderCallbackTarget> make();

    // The function handed to libmpv; `context` is the target.
    static void renderUpdateCallback(void *context);

    // ---- from any thread ----
    void postCreated(const std::shared_ptr<MPVRenderContext> &context);
    void postFailed(int code);
    void postFrameRendered();
    void postReleased();

    // The context reported by created(), while it lives; none before and
    // after released().
    std::shared_ptr<MPVRenderContext> context() const;

signals:
    // libmpv has a new frame or needs a redraw (coalesced).
    void updateRequested();
    void created();
    void failed(int code);
    // A frame was drawn (coalesced).
    void frameRendered();
    // The render side freed the context (or dropped the request).
    void released();

private:
    MPVRenderCallbackTarget() = default;

    mutable QMutex m_mutex;
    std::weak_ptr<MPVRenderContext> m_context; // the context holds the target, not the other way
    std::atomic<bool> m_updateQueued { false };
    std::atomic<bool> m_frameQueued { false };
};
