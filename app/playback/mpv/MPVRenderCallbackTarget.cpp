/*
 * Moves render-side news from any thread to the main thread as queued signals. Update and frame
 * notices are coalesced by atomic flags, so at most one of each waits in the queue. The context is
 * held weakly under the mutex.
 */
#include "app/playback/mpv/MPVRenderCallbackTarget.h"

#include <QMutexLocker>

std::shared_ptr<MPVRenderCallbackTarget> MPVRenderCallbackTarget::make()
{
    // Always later: the last holder may let go from inside one of the
    // target's own signals.
    return std::shared_ptr<MPVRenderCallbackTarget>(
        new MPVRenderCallbackTarget, [](MPVRenderCallbackTarget *t) { t->deleteLater(); });
}

void MPVRenderCallbackTarget::renderUpdateCallback(void *context)
{
    auto *self = static_cast<MPVRenderCallbackTarget *>(context);
    // exchange returns the old flag; true means a signal is already queued, so this call adds
    // nothing.
    if (!self || self->m_updateQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        self,
        [self] {
            // Cleared before emitting, so an update posted during the handlers queues a fresh
            // signal.
            self->m_updateQueued = false;
            emit self->updateRequested();
        },
        Qt::QueuedConnection);
}

void MPVRenderCallbackTarget::postCreated(const std::shared_ptr<MPVRenderContext> &context)
{
    {
        QMutexLocker lock(&m_mutex);
        // Stored before created() is queued, so its handlers can already read context().
        m_context = context;
    }
    QMetaObject::invokeMethod(
        this, [this] { emit created(); }, Qt::QueuedConnection);
}

void MPVRenderCallbackTarget::postFailed(int code)
{
    QMetaObject::invokeMethod(
        this, [this, code] { emit failed(code); }, Qt::QueuedConnection);
}

void MPVRenderCallbackTarget::postFrameRendered()
{
    if (m_frameQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_frameQueued = false;
            emit frameRendered();
        },
        Qt::QueuedConnection);
}

void MPVRenderCallbackTarget::postReleased()
{
    {
        QMutexLocker lock(&m_mutex);
        // Cleared before released() is queued, so its handlers see no context.
        m_context.reset();
    }
    QMetaObject::invokeMethod(
        this, [this] { emit released(); }, Qt::QueuedConnection);
}

std::shared_ptr<MPVRenderContext> MPVRenderCallbackTarget::context() const
{
    QMutexLocker lock(&m_mutex);
    // lock() yields null once the context is freed, even before released() arrives.
    return m_context.lock();
}

#include "moc_MPVRenderCallbackTarget.cpp"
