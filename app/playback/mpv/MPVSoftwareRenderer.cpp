/*
 * Runs libmpv's software render API on a private QThread. Every context operation is posted to
 * m_worker, a plain QObject living on that thread, so makeContext, freeContext and renderFrame run
 * there one at a time. A context request that arrives while one exists is parked in m_waiting and
 * made once the current context is freed. Each frame drawn is copied under m_frameMutex for
 * lastFrame(), counted, posted to the context's target, and announced by a coalesced frameRendered
 * signal on the renderer's own thread.
 */
#include "app/playback/mpv/MPVSoftwareRenderer.h"

#include "app/playback/mpv/MPVHandle.h"
#include "app/playback/mpv/MPVRenderCallbackTarget.h"
#include "app/playback/mpv/MPVRenderContext.h"

#include <QMutexLocker>

#include <mpv/render.h>

MPVSoftwareRenderer::MPVSoftwareRenderer(QSize size, QObject *parent)
    : QObject(parent)
    , m_size(size)
{
    m_thread.setObjectName(QStringLiteral("mpv software render"));
    m_worker = new QObject;
    m_worker->moveToThread(&m_thread);
    // The worker is deleted on its own thread once that thread's event loop has ended.
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
}

MPVSoftwareRenderer::~MPVSoftwareRenderer()
{
    // Blocking, so the context is freed and its target told before the thread is stopped. It must
    // not run on m_thread itself, where a blocking queued call would deadlock.
    QMetaObject::invokeMethod(
        m_worker, [this] { freeContext(nullptr); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void MPVSoftwareRenderer::requestRenderContext(
    std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target)
{
    // Posted, so the caller returns at once. The handle and target move into the lambda and stay
    // alive until makeContext runs.
    QMetaObject::invokeMethod(
        m_worker,
        [this, handle = std::move(handle), target = std::move(target)]() mutable {
            makeContext(std::move(handle), std::move(target));
        },
        Qt::QueuedConnection);
}

void MPVSoftwareRenderer::releaseRenderContext(const std::shared_ptr<MPVRenderCallbackTarget> &target)
{
    // Keeps the target alive until the render thread has looked at it.
    QMetaObject::invokeMethod(
        m_worker, [this, target] { freeContext(target.get()); }, Qt::QueuedConnection);
}

void MPVSoftwareRenderer::requestFrame()
{
    // exchange returns the old flag. Requests made before renderFrame clears it post nothing more,
    // so a burst of requests becomes one render.
    if (m_frameQueued.exchange(true))
        return;
    QMetaObject::invokeMethod(
        m_worker, [this] { renderFrame(); }, Qt::QueuedConnection);
}

void MPVSoftwareRenderer::dropContext()
{
    // Blocks like the destructor, so the context is freed when this returns.
    QMetaObject::invokeMethod(
        m_worker, [this] { freeContext(nullptr); }, Qt::BlockingQueuedConnection);
}

QImage MPVSoftwareRenderer::lastFrame() const
{
    QMutexLocker lock(&m_frameMutex);
    return m_lastFrame;
}

void MPVSoftwareRenderer::makeContext(
    std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target)
{
    if (m_context) {
        // One context at a time: made once the one still drawing is freed.
        if (m_waiting)
            m_waiting->target->postReleased();
        // Only the newest request waits. For example, requests A then B during a live context
        // leave B waiting and A released.
        m_waiting = Request { std::move(handle), std::move(target) };
        return;
    }
    int error = 0;
    // target is copied rather than moved because postFailed or postCreated still needs it below.
    std::shared_ptr<MPVRenderContext> made
        = MPVRenderContext::create(MPVRenderContext::Api::software, std::move(handle), target, &error);
    if (!made) {
        target->postFailed(error);
        return;
    }
    m_context = made;
    // Set only after creation succeeded, so hasContext() on another thread never reports a context
    // that failed.
    m_hasContext = true;
    target->postCreated(made);
}

void MPVSoftwareRenderer::freeContext(MPVRenderCallbackTarget *onlyFor)
{
    // With onlyFor null, everything goes: the waiting request, then the live context. With a
    // target, only what matches it goes; a matching waiting request is dropped and the live
    // context is left alone.
    if (m_waiting && (!onlyFor || m_waiting->target.get() == onlyFor)) {
        m_waiting->target->postReleased(); // never made
        m_waiting.reset();
        if (onlyFor)
            return;
    }
    // A release for a target other than the live context's, such as an older superseded one,
    // leaves the context running.
    if (!m_context || (onlyFor && m_context->target().get() != onlyFor))
        return;
    // m_context is cleared before free(), which posts released to the context's target.
    std::shared_ptr<MPVRenderContext> freed = std::exchange(m_context, nullptr);
    m_hasContext = false;
    freed->free();
    // The waiting request is made only now, so there are never two contexts at once.
    if (m_waiting) {
        Request next = std::move(*m_waiting);
        m_waiting.reset();
        makeContext(std::move(next.handle), std::move(next.target));
    }
}

void MPVSoftwareRenderer::renderFrame()
{
    // Cleared first, so a requestFrame during this render queues another pass.
    m_frameQueued = false;
    if (!m_context)
        return;
    // Only the frame flag leads to drawing; other update flags leave the image as it is.
    if (!(m_context->update() & MPV_RENDER_UPDATE_FRAME))
        return;
    // Made on the first frame and after any size change, then reused.
    if (m_image.size() != m_size)
        m_image = QImage(m_size, QImage::Format_RGBX8888);
    // On failure no swap is reported and lastFrame keeps the previous frame.
    if (m_context->renderSoftware(m_image) < 0)
        return;
    m_context->reportSwap();
    {
        QMutexLocker lock(&m_frameMutex);
        // A deep copy, because m_image is drawn into again on the next frame while readers may
        // still hold m_lastFrame.
        m_lastFrame = m_image.copy();
    }
    ++m_frames;
    m_context->target()->postFrameRendered();
    // At most one signal is queued; frames drawn before it is delivered share one emit.
    if (!m_frameSignalQueued.exchange(true)) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_frameSignalQueued = false;
                emit frameRendered();
            },
            Qt::QueuedConnection);
    }
}

#include "moc_MPVSoftwareRenderer.cpp"
