/*
 * Wraps one libmpv render context. create() builds it with the OpenGL or software API type on a
 * handle it keeps, hooks up the target's update callback and returns a shared pointer. The render
 * methods then draw into a framebuffer object or a QImage. free() tears down in a fixed order:
 * callback off, any pending frame skipped, context freed, handle dropped, target told released.
 * Once the context is gone, every public call does nothing, returns 0 or returns
 * MPV_ERROR_UNINITIALIZED instead of reaching libmpv.
 */
#include "app/playback/mpv/MPVRenderContext.h"

#include "app/playback/mpv/MPVHandle.h"
#include "app/playback/mpv/MPVRenderCallbackTarget.h"

#include <QOpenGLContext>

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

namespace {

// libmpv looks up the OpenGL functions it needs through the context that is
// current while the render context is made.
void *openGLProcAddress(void *, const char *name)
{
    // Both checks return null rather than build a QByteArray from a null pointer or ask a missing
    // context.
    if (!name)
        return nullptr;
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    // getProcAddress yields a function pointer, while libmpv's callback returns void*, hence the
    // cast.
    return reinterpret_cast<void *>(context->getProcAddress(QByteArray(name)));
}

} // namespace

MPVRenderContext::MPVRenderContext(
    Api api, std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target)
    : m_api(api)
    , m_handle(std::move(handle))
    , m_target(std::move(target))
{ }

std::shared_ptr<MPVRenderContext> MPVRenderContext::create(
    Api api, std::shared_ptr<MPVHandle> handle, std::shared_ptr<MPVRenderCallbackTarget> target, int *error)
{
    // result aliases *error when the caller passed one and a local otherwise, so the code below
    // can always write to it without a null check.
    int dummy = 0;
    int &result = error ? *error : dummy;
    if (!handle) {
        result = MPV_ERROR_UNINITIALIZED;
        return nullptr;
    }
    // Made with new because the constructor is private, which std::make_shared cannot reach.
    std::shared_ptr<MPVRenderContext> self(new MPVRenderContext(api, std::move(handle), std::move(target)));

    // The second field is the context argument handed to the callback; openGLProcAddress ignores
    // it.
    mpv_opengl_init_params glInit { &openGLProcAddress, nullptr };
    // libmpv takes the API type as a non-const char*, so the string constants are copied into
    // writable arrays.
    char openGLType[] = MPV_RENDER_API_TYPE_OPENGL;
    char softwareType[] = MPV_RENDER_API_TYPE_SW;
    // For the software API the middle entry is MPV_RENDER_PARAM_INVALID, which ends the list
    // there, so only the API type is passed.
    mpv_render_param params[] = {
        { MPV_RENDER_PARAM_API_TYPE, api == Api::openGL ? openGLType : softwareType },
        { api == Api::openGL ? MPV_RENDER_PARAM_OPENGL_INIT_PARAMS : MPV_RENDER_PARAM_INVALID,
            api == Api::openGL ? &glInit : nullptr },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    // On success libmpv stores the new context in m_context. A negative result is libmpv's error
    // code, and that is what *error receives.
    result = mpv_render_context_create(&self->m_context, self->m_handle->get(), params);
    if (result < 0) {
        // Cleared so the destructor's free() returns at once when self is dropped, and the handle
        // is let go without freeing anything.
        self->m_context = nullptr;
        self->m_handle.reset();
        return nullptr;
    }
    // The target's raw pointer is the callback's context. It stays valid because this object holds
    // the target until free() has cleared the callback.
    if (self->m_target)
        mpv_render_context_set_update_callback(
            self->m_context, &MPVRenderCallbackTarget::renderUpdateCallback, self->m_target.get());
    return self;
}

MPVRenderContext::~MPVRenderContext()
{
    free();
}

void MPVRenderContext::free()
{
    // A second free(), or one after a failed create, does nothing, so the target hears released
    // only once per context made.
    if (!m_context)
        return;
    // The callback first, so none arrives for a context being freed.
    mpv_render_context_set_update_callback(m_context, nullptr, nullptr);
    // libmpv may be waiting for its last frame to be drawn and shown; freeing
    // the context then would wait out libmpv's time limit for that.
    if (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)
        skipFrame();
    mpv_render_context_free(m_context);
    // Nulled so update(), the render calls and reportSwap become no-ops and a later free() returns
    // early.
    m_context = nullptr;
    m_handle.reset(); // the handle may be destroyed now, after its context
    // Told last, once the context is freed and the handle dropped.
    if (m_target)
        m_target->postReleased();
}

quint64 MPVRenderContext::update()
{
    return m_context ? mpv_render_context_update(m_context) : 0;
}

int MPVRenderContext::renderOpenGL(int fbo, QSize size, bool flipY)
{
    // A context made for the software API is refused here too.
    if (!m_context || m_api != Api::openGL)
        return MPV_ERROR_UNINITIALIZED;
    // Each side is raised to at least 1, so a QSize of 0x480 becomes 1x480. The last field, the
    // internal format, is left at 0.
    mpv_opengl_fbo target { fbo, qMax(1, size.width()), qMax(1, size.height()), 0 };
    // FLIP_Y takes a pointer to an int, 1 meaning flip.
    int flip = flipY ? 1 : 0;
    mpv_render_param params[] = {
        { MPV_RENDER_PARAM_OPENGL_FBO, &target },
        { MPV_RENDER_PARAM_FLIP_Y, &flip },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    return mpv_render_context_render(m_context, params);
}

int MPVRenderContext::renderSoftware(QImage &image)
{
    // A null image has no pixels for libmpv to write into.
    if (!m_context || m_api != Api::software || image.isNull())
        return MPV_ERROR_UNINITIALIZED;
    // The image's own size is passed, so libmpv fills the whole image.
    int size[2] = { image.width(), image.height() };
    char format[] = "rgb0"; // bytes R, G, B, unused: QImage::Format_RGBX8888
    // bytesPerLine can exceed width times 4 when rows are padded; passing it keeps libmpv's row
    // stepping in line with the QImage.
    size_t stride = size_t(image.bytesPerLine());
    mpv_render_param params[] = {
        { MPV_RENDER_PARAM_SW_SIZE, size },
        { MPV_RENDER_PARAM_SW_FORMAT, format },
        { MPV_RENDER_PARAM_SW_STRIDE, &stride },
        { MPV_RENDER_PARAM_SW_POINTER, image.bits() },
        { MPV_RENDER_PARAM_INVALID, nullptr },
    };
    return mpv_render_context_render(m_context, params);
}

void MPVRenderContext::skipFrame()
{
    // SKIP_RENDERING lets libmpv take the frame without drawing it.
    int skip = 1;
    if (m_api == Api::openGL) {
        // A 1x1 target on framebuffer 0 fills the required FBO parameter; nothing is drawn into
        // it.
        mpv_opengl_fbo target { 0, 1, 1, 0 };
        mpv_render_param params[] = {
            { MPV_RENDER_PARAM_OPENGL_FBO, &target },
            { MPV_RENDER_PARAM_SKIP_RENDERING, &skip },
            { MPV_RENDER_PARAM_INVALID, nullptr },
        };
        mpv_render_context_render(m_context, params);
    } else {
        // One 4-byte pixel with stride 4 fills the parameters the software API requires.
        int size[2] = { 1, 1 };
        char format[] = "rgb0";
        size_t stride = 4;
        quint32 pixel = 0;
        mpv_render_param params[] = {
            { MPV_RENDER_PARAM_SW_SIZE, size },
            { MPV_RENDER_PARAM_SW_FORMAT, format },
            { MPV_RENDER_PARAM_SW_STRIDE, &stride },
            { MPV_RENDER_PARAM_SW_POINTER, &pixel },
            { MPV_RENDER_PARAM_SKIP_RENDERING, &skip },
            { MPV_RENDER_PARAM_INVALID, nullptr },
        };
        mpv_render_context_render(m_context, params);
    }
    // Reporting the swap marks the skipped frame as shown, which is what free() would otherwise
    // wait on.
    mpv_render_context_report_swap(m_context);
}

void MPVRenderContext::reportSwap()
{
    if (m_context)
        mpv_render_context_report_swap(m_context);
}
