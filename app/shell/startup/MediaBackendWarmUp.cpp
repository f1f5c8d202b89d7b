#include "MediaBackendWarmUp.h"

#include <QtGlobal>

#include <dlfcn.h>
#include <mutex>
#include <thread>

namespace {

// gboolean gst_init_check(int *argc, char ***argv, GError **error): safe to
// call from any thread and more than once; later callers wait for the first.
using InitCheck = int (*)(int *argc, char ***argv, void **error);

struct MediaWarmUpThread
{
    std::mutex mutex;
    std::thread thread;
    bool started = false;
    ~MediaWarmUpThread() { join(); }
    void join()
    {
        std::lock_guard lock(mutex);
        if (thread.joinable())
            thread.join();
    }
};

MediaWarmUpThread g_mediaWarmUp;

} // namespace

bool MediaBackendWarmUp::applies(const Environment &environment)
{
    return environment("QT_MEDIA_BACKEND") == "gstreamer";
}

void MediaBackendWarmUp::start()
{
    std::lock_guard lock(g_mediaWarmUp.mutex);
    if (g_mediaWarmUp.started || !applies([](const char *name) { return qgetenv(name); }))
        return;
    g_mediaWarmUp.started = true;
    // The same library Qt Multimedia's back end links; it stays loaded for
    // the life of the process.
    void *library = dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_GLOBAL);
    const auto initCheck
        = library ? reinterpret_cast<InitCheck>(dlsym(library, "gst_init_check")) : nullptr;
    if (!initCheck)
        return;
    g_mediaWarmUp.thread = std::thread([initCheck] { initCheck(nullptr, nullptr, nullptr); });
}

void MediaBackendWarmUp::waitForFinished()
{
    g_mediaWarmUp.join();
}
