#include "GraphicsDriverWarmUp.h"

#include <QtGlobal>

#include <dlfcn.h>

namespace {

// The few Xlib and GLX entry points used, looked up in the libraries Qt's
// GUI module already loaded (no link to them of our own).
using OpenDisplay = void *(*)(const char *name);
using DefaultScreen = int (*)(void *display);
using Free = int (*)(void *data);
using InitThreads = int (*)();
using ChooseFBConfig = void **(*)(void *display, int screen, const int *attributes, int *count);

constexpr int kGlxRenderType = 0x8011; // GLX_RENDER_TYPE
constexpr int kGlxRgbaBit = 0x00000001; // GLX_RGBA_BIT

WarmUpThread g_warmUp;
// Set on the main thread before any other thread starts.
bool g_prepared = false;
// The connection is left to the end of the process: closing it could unload
// the driver under Qt's own connection.
void *g_display = nullptr;

template<typename Function> Function lookUp(void *library, const char *name)
{
    return library ? reinterpret_cast<Function>(dlsym(library, name)) : nullptr;
}

} // namespace

bool GraphicsDriverWarmUp::applies(const WarmUpThread::Environment &environment)
{
    if (environment("DISPLAY").isEmpty())
        return false;
    const QByteArray platform = environment("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return false;
    const QByteArray integration = environment("QT_XCB_GL_INTEGRATION");
    if (!integration.isEmpty() && integration != "xcb_glx")
        return false;
    // A scene graph that does not render through OpenGL needs no driver.
    const QByteArray backend = environment("QSG_RHI_BACKEND");
    if (!backend.isEmpty() && backend != "opengl" && backend != "gl")
        return false;
    const QByteArray quickBackend = environment("QT_QUICK_BACKEND");
    return quickBackend.isEmpty() || quickBackend == "rhi";
}

void GraphicsDriverWarmUp::prepare()
{
    if (g_prepared || !applies(&WarmUpThread::processEnvironment))
        return;
    void *x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (const auto initThreads = lookUp<InitThreads>(x11, "XInitThreads")) {
        initThreads();
        g_prepared = true;
    }
}

void GraphicsDriverWarmUp::start()
{
    // Without a thread-safe Xlib the driver loads when Qt asks for it.
    if (!g_prepared || g_warmUp.started())
        return;
    void *x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    void *glx = dlopen("libGLX.so.0", RTLD_LAZY | RTLD_NOLOAD);
    const auto openDisplay = lookUp<OpenDisplay>(x11, "XOpenDisplay");
    const auto defaultScreen = lookUp<DefaultScreen>(x11, "XDefaultScreen");
    const auto free = lookUp<Free>(x11, "XFree");
    const auto chooseConfig = lookUp<ChooseFBConfig>(glx, "glXChooseFBConfig");
    if (!openDisplay || !defaultScreen || !free || !chooseConfig)
        return;
    // Two threads use Xlib from here on (each its own connection).
    g_warmUp.start([=] {
        g_display = openDisplay(nullptr);
        if (!g_display)
            return;
        const int attributes[] = { kGlxRenderType, kGlxRgbaBit, 0 };
        int count = 0;
        if (void **configs = chooseConfig(g_display, defaultScreen(g_display), attributes, &count))
            free(configs);
    });
}
