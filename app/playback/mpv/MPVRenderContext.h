#pragma once

#include <QImage>
#include <QSize>

#include <memory>

struct mpv_render_context;
class MPVHandle;
class MPVRenderCallbackTarget;

// One libmpv render context on a handle. It is made, used and freed on one
// render thread (for OpenGL with the context it was made on current), one
// call at a time. It holds the handle until it is freed, so the handle is
// never destroyed under it, and holds the callback target, which outlives
// it. Whoever makes it frees it; the engine only learns of it through the
// target.
class MPVRenderContext
{
public:
    enum class Api { openGL, software };

    // Makes a context for `handle` whose update callback posts to `target`.
    // For openGL the calling thread's current OpenGL context is used. On
    // failure returns none and sets `*error` to libmpv's code.
    static std::shared_ptr<MPVRenderContext> create(Api api, std::shared_ptr<MPVHandle> handle,
        std::shared_ptr<MPVRenderCallbackTarget> target, int *error);
    // Frees the context when that has not happened yet.
    ~MPVRenderContext();
    MPVRenderContext(const MPVRenderContext &) = delete;
    MPVRenderContext &operator=(const MPVRenderContext &) = delete;

    Api api() const { return m_api; }
    bool isAlive() const { return m_context != nullptr; }
    const std::shared_ptr<MPVRenderCallbackTarget> &target() const { return m_target; }

    // Clears the update callback, frees the context, lets go of the handle
    // and tells the target (released). Harmless when already freed.
    void free();

    // libmpv's update flags; 0 after free().
    quint64 update();
    // Draws the current frame into the framebuffer object `fbo` of `size`.
    // Negative libmpv code on failure.
    int renderOpenGL(int fbo, QSize size, bool flipY);
    // Draws the current frame into `image` (Format_RGBX8888, its own size).
    int renderSoftware(QImage &image);
    void reportSwap();

private:
    // Takes the frame libmpv has queued without drawing it.
    void skipFrame();

    MPVRenderContext(
        Api api, std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target);

    Api m_api;
    mpv_render_context *m_context = nullptr;
    std::shared_ptr<MPVHandle> m_handle;
    std::shared_ptr<MPVRenderCallbackTarget> m_target;
};
