#include "app/playback/mpv/MPVOpenGLView.h"

#include "app/playback/mpv/MPVHandle.h"
#include "app/playback/mpv/MPVPlaybackService.h"
#include "app/playback/mpv/MPVRenderCallbackTarget.h"
#include "app/playback/mpv/MPVRenderContext.h"

#include <QMutex>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QQmlEngine>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>
#include <QRunnable>
#include <QThread>

#include <functional>
#include <optional>

#include <mpv/render.h>

// What the item and its renderers share. The item (main thread) leaves
// requests and releases here; the renderer of the window the item is in
// picks them up while the main thread waits in the scene graph's
// synchronisation, or at once in a job on that render thread.
struct MPVOpenGLView::RenderState
{
    struct Request
    {
        std::shared_ptr<MPVHandle> handle;
        std::shared_ptr<MPVRenderCallbackTarget> target;
    };

    QMutex mutex;
    std::optional<Request> pending;
    QList<std::shared_ptr<MPVRenderCallbackTarget>> releases;
    // The one live context, the render thread (with its OpenGL context) it
    // belongs to, and that thread's window; only that thread touches the
    // context. It stays with that window's scene graph, also while the item
    // is in no window at all.
    std::shared_ptr<MPVRenderContext> context;
    QThread *contextThread = nullptr;
    QPointer<QQuickWindow> contextWindow;

    // On a render thread with its OpenGL context current.
    void freeContextOfThisThread()
    {
        std::shared_ptr<MPVRenderContext> freed;
        {
            QMutexLocker lock(&mutex);
            if (!context || contextThread != QThread::currentThread())
                return;
            freed = std::exchange(context, nullptr);
            contextThread = nullptr;
            contextWindow = nullptr;
        }
        freed->free(); // may destroy its handle: outside the lock
    }

    // On a render thread with its OpenGL context current: drop what the
    // engine released.
    void freeReleasedOfThisThread()
    {
        std::shared_ptr<MPVRenderContext> toFree;
        {
            QMutexLocker lock(&mutex);
            for (auto it = releases.begin(); it != releases.end();) {
                const std::shared_ptr<MPVRenderCallbackTarget> &target = *it;
                if (pending && pending->target == target) {
                    pending.reset();
                    target->postReleased();
                    it = releases.erase(it);
                } else if (context && context->target() == target) {
                    if (contextThread != QThread::currentThread()) {
                        ++it; // another window's thread frees it
                        continue;
                    }
                    toFree = std::exchange(context, nullptr);
                    contextThread = nullptr;
                    contextWindow = nullptr;
                    it = releases.erase(it);
                } else {
                    it = releases.erase(it); // already gone
                }
            }
        }
        if (toFree)
            toFree->free(); // may destroy its handle: outside the lock
    }

    // Synchronisation step on the render thread of `window` (the main
    // thread waits meanwhile): drop what the engine released, make what it
    // asked for.
    void synchronize(QQuickWindow *window)
    {
        freeReleasedOfThisThread(); // before a new one: libmpv allows one per handle
        std::optional<Request> toMake;
        {
            QMutexLocker lock(&mutex);
            if (pending && !context)
                toMake = std::exchange(pending, std::nullopt);
        }
        if (toMake) {
            int error = 0;
            std::shared_ptr<MPVRenderContext> made = MPVRenderContext::create(
                MPVRenderContext::Api::openGL, toMake->handle, toMake->target, &error);
            toMake->handle.reset();
            if (!made) {
                toMake->target->postFailed(error);
                return;
            }
            {
                QMutexLocker lock(&mutex);
                context = made;
                contextThread = QThread::currentThread();
                contextWindow = window;
            }
            toMake->target->postCreated(made);
        }
    }

    std::shared_ptr<MPVRenderContext> contextOfThisThread()
    {
        QMutexLocker lock(&mutex);
        return contextThread == QThread::currentThread() ? context : nullptr;
    }

    // On the main thread: the window whose render thread holds the context.
    QQuickWindow *windowOfContext()
    {
        QMutexLocker lock(&mutex);
        return context ? contextWindow.data() : nullptr;
    }
};

// Draws the current frame into the item's framebuffer object on the render
// thread.
class MPVOpenGLView::ViewRenderer : public QQuickFramebufferObject::Renderer
{
public:
    explicit ViewRenderer(std::shared_ptr<RenderState> state)
        : m_state(std::move(state))
    { }

    // The node goes when the item leaves the window; the context stays
    // with the window's scene graph for the item's return.
    ~ViewRenderer() override = default;

    QOpenGLFramebufferObject *createFramebufferObject(const QSize &size) override
    {
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
        return new QOpenGLFramebufferObject(size, format);
    }

    void synchronize(QQuickFramebufferObject *item) override { m_state->synchronize(item->window()); }

    void render() override
    {
        const std::shared_ptr<MPVRenderContext> context = m_state->contextOfThisThread();
        QOpenGLFramebufferObject *fbo = framebufferObject();
        if (!context || !fbo) {
            QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
            gl->glClearColor(0, 0, 0, 1);
            gl->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        // Drawn also without a frame of the stream (black before the first
        // one, the last one again on a resize); only a frame the stream
        // delivered counts as its output.
        const bool newFrame = context->update() & MPV_RENDER_UPDATE_FRAME;
        // Qt's framebuffer object is already the right way up for libmpv.
        const int result = context->renderOpenGL(int(fbo->handle()), fbo->size(), false);
        QQuickOpenGLUtils::resetOpenGLState();
        if (result < 0)
            return; // skipped; the next update tries again
        context->reportSwap();
        if (newFrame)
            context->target()->postFrameRendered();
    }

private:
    std::shared_ptr<RenderState> m_state;
};

namespace {

// Runs `step` on the render thread of `window`, with its OpenGL context
// current, without waiting for that window's next frame.
void runOnRenderThread(QQuickWindow *window, std::function<void()> step)
{
    if (window)
        window->scheduleRenderJob(QRunnable::create(std::move(step)), QQuickWindow::NoStage);
}

} // namespace

MPVOpenGLView::MPVOpenGLView(MPVPlaybackService *service, QQuickItem *parent)
    : QQuickFramebufferObject(parent)
    , m_service(service)
    , m_state(std::make_shared<RenderState>())
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    setTextureFollowsItemSize(true);
    setMirrorVertically(false);
}

MPVOpenGLView::~MPVOpenGLView()
{
    // A context left behind goes on its window's render thread.
    freeContextElsewhere(nullptr);
}

void MPVOpenGLView::setService(MPVPlaybackService *service)
{
    if (m_service == service)
        return;
    m_service = service;
    emit serviceChanged();
    attachToService();
}

QQuickFramebufferObject::Renderer *MPVOpenGLView::createRenderer() const
{
    return new ViewRenderer(m_state);
}

void MPVOpenGLView::requestRenderContext(
    std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target)
{
    {
        QMutexLocker lock(&m_state->mutex);
        if (m_state->pending)
            m_state->pending->target->postReleased(); // superseded
        m_state->pending = RenderState::Request { std::move(handle), std::move(target) };
    }
    update();
}

void MPVOpenGLView::releaseRenderContext(const std::shared_ptr<MPVRenderCallbackTarget> &target)
{
    std::optional<RenderState::Request> dropped;
    {
        QMutexLocker lock(&m_state->mutex);
        if (m_state->pending && m_state->pending->target == target)
            dropped = std::exchange(m_state->pending, std::nullopt); // never made: nothing to free
        else if (m_state->context && m_state->context->target() == target)
            m_state->releases << target;
        else
            return;
    }
    if (dropped) {
        target->postReleased();
        return; // its handle goes here, outside the lock
    }
    // Freed at the window's next synchronisation when the item is in it, or
    // at once by a job, which also reaches the window the item has left.
    if (m_window)
        update();
    runOnRenderThread(m_state->windowOfContext(),
        [state = m_state] { state->freeReleasedOfThisThread(); });
}

void MPVOpenGLView::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickFramebufferObject::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // Leaving a window keeps the context: the item mostly comes back to the
    // same window (the player screen closed and opened again), and the next
    // stream then starts at once on it. Entering another window frees it.
    m_window = value.window;
    if (!m_window)
        return;
    freeContextElsewhere(m_window);
    watchSceneGraph(m_window);
    attachToService();
}

void MPVOpenGLView::attachToService()
{
    if (m_service && m_window)
        m_service->attachView(this);
}

void MPVOpenGLView::freeContextElsewhere(QQuickWindow *window)
{
    // The context belongs to another window's OpenGL context: free it there
    // now. The engine hears of it and asks again, and this window makes the
    // new one.
    QQuickWindow *holder = m_state->windowOfContext();
    if (holder && holder != window)
        runOnRenderThread(holder, [state = m_state] { state->freeContextOfThisThread(); });
}

void MPVOpenGLView::watchSceneGraph(QQuickWindow *window)
{
    m_watchedWindows.removeAll(nullptr);
    if (m_watchedWindows.contains(window))
        return;
    m_watchedWindows << window;
    // The window's scene graph goes (the window closes): a context made on
    // it goes too, on its render thread, whether or not the item is still
    // there.
    connect(
        window, &QQuickWindow::sceneGraphInvalidated, window,
        [weak = std::weak_ptr<RenderState>(m_state)] {
            if (const std::shared_ptr<RenderState> state = weak.lock())
                state->freeContextOfThisThread();
        },
        Qt::DirectConnection);
}

#include "moc_MPVOpenGLView.cpp"
