#pragma once

#include "app/playback/mpv/MPVRenderSurface.h"

#include <QPointer>
#include <QQuickFramebufferObject>

#include <memory>

class MPVPlaybackService;
class QQuickWindow;

// The Qt Quick item libmpv draws into: an OpenGL framebuffer object of the
// item's size (times the screen's pixel ratio) filled by libmpv's OpenGL
// render API on the scene graph's render thread. Each engine makes one
// (MPVPlaybackService::sharedVideoView) and the player screens move it into
// their MPVVideoPlayerView, so one render context serves every screen of a
// window. The render context belongs to the window's scene graph, not to
// the item's place in it: it outlives the item leaving the window (the
// player screen closed), so the next stream in that window starts on it at
// once. When the item moves to another window (fullscreen, mini player),
// its render context is freed on the old window's render thread and a new
// one is made on the new window's, while the stream goes on playing; when
// the old window's scene graph goes, the context goes with it.
//
// The item attaches itself to its engine whenever it enters a window or gets
// an engine. The update callback of libmpv reaches it on the main thread
// (through the engine) and only schedules a redraw; drawing happens in the
// scene graph's render pass.
class MPVOpenGLView : public QQuickFramebufferObject, public MPVRenderSurface
{
    Q_OBJECT
    Q_PROPERTY(MPVPlaybackService *service READ service WRITE setService NOTIFY serviceChanged)

public:
    explicit MPVOpenGLView(MPVPlaybackService *service, QQuickItem *parent = nullptr);
    ~MPVOpenGLView() override;

    MPVPlaybackService *service() const { return m_service; }
    void setService(MPVPlaybackService *service);

    Renderer *createRenderer() const override;

    // ---- MPVRenderSurface ----
    QObject *surfaceObject() override { return this; }
    void requestRenderContext(
        std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target) override;
    void releaseRenderContext(const std::shared_ptr<MPVRenderCallbackTarget> &target) override;
    void requestFrame() override { update(); }

signals:
    void serviceChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    struct RenderState;
    class ViewRenderer;

    void attachToService();
    // Frees the context when it was made in a window other than `window`.
    void freeContextElsewhere(QQuickWindow *window);
    void watchSceneGraph(QQuickWindow *window);

    QPointer<MPVPlaybackService> m_service;
    QPointer<QQuickWindow> m_window;
    // Every window the item has been in; their scene graphs take a context
    // made on them along when they go.
    QList<QPointer<QQuickWindow>> m_watchedWindows;
    // Shared with the renderers of every window the item has been in.
    std::shared_ptr<RenderState> m_state;
};
