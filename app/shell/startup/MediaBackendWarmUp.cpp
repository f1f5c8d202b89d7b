#include "MediaBackendWarmUp.h"

#include <QCameraDevice>
#include <QMediaDevices>

#include <dlfcn.h>

namespace {

// gboolean gst_init_check(int *argc, char ***argv, GError **error): safe to
// call from any thread and more than once; later callers wait for the first.
using InitCheck = int (*)(int *argc, char ***argv, void **error);

WarmUpThread g_mediaWarmUp;

} // namespace

bool MediaBackendWarmUp::applies(const WarmUpThread::Environment &environment)
{
    return environment("QT_MEDIA_BACKEND") == "gstreamer";
}

void MediaBackendWarmUp::start()
{
    if (g_mediaWarmUp.started() || !applies(&WarmUpThread::processEnvironment))
        return;
    g_mediaWarmUp.start([] {
        // The same library Qt Multimedia's back end links; it stays loaded
        // for the life of the process.
        void *library = dlopen("libgstreamer-1.0.so.0", RTLD_LAZY | RTLD_GLOBAL);
        const auto initCheck
            = library ? reinterpret_cast<InitCheck>(dlsym(library, "gst_init_check")) : nullptr;
        if (initCheck)
            initCheck(nullptr, nullptr, nullptr);
        // Qt Multimedia's back end: made once per process, under its own
        // lock, by whichever thread asks first.
        QMediaDevices::videoInputs();
    });
}

void MediaBackendWarmUp::waitForFinished()
{
    g_mediaWarmUp.join();
}
