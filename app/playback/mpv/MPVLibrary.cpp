/*
 * Opens libmpv on demand and defines the libmpv C functions the program calls, each forwarding to
 * the library's own symbol. library() holds one LazyLibrary with the versioned soname listed
 * before the plain one. resolve() casts a looked-up address to the real function's type. Each
 * wrapper keeps its address in a function-local static set at its first call. When the symbol is
 * missing, it calls nothing and returns an error code, nullptr, zero or a fixed message instead.
 */
#include "MPVLibrary.h"

#include "app/playback/LazyLibrary.h"

#include <mpv/client.h>
#include <mpv/render.h>

namespace {

LazyLibrary &library()
{
    // A function-local static, so it is built on first use, with thread-safe initialisation under
    // C++11.
    static LazyLibrary libmpv({ QByteArrayLiteral("libmpv.so.2"), QByteArrayLiteral("libmpv.so") });
    return libmpv;
}

template<typename Function> Function resolve(const char *name)
{
    // An unresolved name gives nullptr, which every wrapper checks before calling through.
    return reinterpret_cast<Function>(MPVLibrary::symbol(name));
}

} // namespace

bool MPVLibrary::open()
{
    return library().open();
}

bool MPVLibrary::isOpen()
{
    return library().isOpen();
}

void *MPVLibrary::symbol(const char *name)
{
    return library().symbol(name);
}

// Each function looks its address up once. A handle, a render context or
// an event exists only when mpv_create() succeeded, so the functions that
// take one find the library open.
#define ZUMLI_MPV_FUNCTION(name) static const auto function = resolve<decltype(&::name)>(#name)

extern "C" {

mpv_handle *mpv_create(void)
{
    // The static is set only once, so a lookup that gives nullptr at the first call stays nullptr
    // for the rest of the process.
    ZUMLI_MPV_FUNCTION(mpv_create);
    return function ? function() : nullptr;
}

int mpv_initialize(mpv_handle *ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_initialize);
    // A missing function reports MPV_ERROR_UNINITIALIZED, a negative libmpv error, so callers'
    // usual checks for a negative result apply.
    return function ? function(ctx) : MPV_ERROR_UNINITIALIZED;
}

void mpv_destroy(mpv_handle *ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_destroy);
    // Functions without a result simply do nothing when the symbol is missing.
    if (function)
        function(ctx);
}

const char *mpv_error_string(int error)
{
    ZUMLI_MPV_FUNCTION(mpv_error_string);
    // A fixed message rather than nullptr, so callers can print the result without checking it.
    return function ? function(error) : "libmpv is not available";
}

void mpv_free(void *data)
{
    ZUMLI_MPV_FUNCTION(mpv_free);
    if (function)
        function(data);
}

int mpv_set_option_string(mpv_handle *ctx, const char *name, const char *data)
{
    ZUMLI_MPV_FUNCTION(mpv_set_option_string);
    return function ? function(ctx, name, data) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command(mpv_handle *ctx, const char **args)
{
    ZUMLI_MPV_FUNCTION(mpv_command);
    return function ? function(ctx, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_command_async(mpv_handle *ctx, uint64_t reply_userdata, const char **args)
{
    ZUMLI_MPV_FUNCTION(mpv_command_async);
    return function ? function(ctx, reply_userdata, args) : MPV_ERROR_UNINITIALIZED;
}

int mpv_set_property_async(
    mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format, void *data)
{
    ZUMLI_MPV_FUNCTION(mpv_set_property_async);
    return function ? function(ctx, reply_userdata, name, format, data) : MPV_ERROR_UNINITIALIZED;
}

char *mpv_get_property_string(mpv_handle *ctx, const char *name)
{
    ZUMLI_MPV_FUNCTION(mpv_get_property_string);
    return function ? function(ctx, name) : nullptr;
}

int mpv_get_property_async(mpv_handle *ctx, uint64_t reply_userdata, const char *name, mpv_format format)
{
    ZUMLI_MPV_FUNCTION(mpv_get_property_async);
    return function ? function(ctx, reply_userdata, name, format) : MPV_ERROR_UNINITIALIZED;
}

int mpv_observe_property(mpv_handle *mpv, uint64_t reply_userdata, const char *name, mpv_format format)
{
    ZUMLI_MPV_FUNCTION(mpv_observe_property);
    return function ? function(mpv, reply_userdata, name, format) : MPV_ERROR_UNINITIALIZED;
}

// Without the function this answers nullptr, so a caller reading the event must check it first.
mpv_event *mpv_wait_event(mpv_handle *ctx, double timeout)
{
    ZUMLI_MPV_FUNCTION(mpv_wait_event);
    return function ? function(ctx, timeout) : nullptr;
}

void mpv_wakeup(mpv_handle *ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_wakeup);
    if (function)
        function(ctx);
}

void mpv_set_wakeup_callback(mpv_handle *ctx, void (*cb)(void *d), void *d)
{
    ZUMLI_MPV_FUNCTION(mpv_set_wakeup_callback);
    if (function)
        function(ctx, cb, d);
}

int mpv_render_context_create(mpv_render_context **res, mpv_handle *mpv, mpv_render_param *params)
{
    ZUMLI_MPV_FUNCTION(mpv_render_context_create);
    return function ? function(res, mpv, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_set_update_callback(
    mpv_render_context *ctx, mpv_render_update_fn callback, void *callback_ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_render_context_set_update_callback);
    if (function)
        function(ctx, callback, callback_ctx);
}

// Zero sets no update flags, so a renderer checking MPV_RENDER_UPDATE_FRAME sees no new frame.
uint64_t mpv_render_context_update(mpv_render_context *ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_render_context_update);
    return function ? function(ctx) : 0;
}

int mpv_render_context_render(mpv_render_context *ctx, mpv_render_param *params)
{
    ZUMLI_MPV_FUNCTION(mpv_render_context_render);
    return function ? function(ctx, params) : MPV_ERROR_UNINITIALIZED;
}

void mpv_render_context_report_swap(mpv_render_context *ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_render_context_report_swap);
    if (function)
        function(ctx);
}

void mpv_render_context_free(mpv_render_context *ctx)
{
    ZUMLI_MPV_FUNCTION(mpv_render_context_free);
    if (function)
        function(ctx);
}

} // extern "C"
