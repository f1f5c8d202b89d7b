#include "MediaBackendWarmUp.h"

#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaDevices>

#include <dlfcn.h>

#include <mutex>

namespace {

// gboolean gst_init_check(int *argc, char ***argv, GError **error): safe to
// call from any thread and more than once; later callers wait for the first.
using InitCheck = int (*)(int *argc, char ***argv, void **error);

WarmUpThread g_mediaWarmUp;

// Qt Multimedia's set-up reads the application object (its library paths):
// the thread does it only while the application lives. The framework's own
// set-up can outlast the application (a first run scans every plug-in for
// seconds, and the user may quit meanwhile); the application, as it ends,
// waits for a Qt set-up under way and forbids a later one.
std::mutex g_qtStepMutex;
bool g_applicationEnded = false;

void applicationEnds()
{
    std::lock_guard lock(g_qtStepMutex);
    g_applicationEnded = true;
}

} // namespace

bool MediaBackendWarmUp::applies(const WarmUpThread::Environment &environment)
{
    return environment("QT_MEDIA_BACKEND") == "gstreamer";
}

void MediaBackendWarmUp::start()
{
    if (g_mediaWarmUp.started() || !applies(&WarmUpThread::processEnvironment))
        return;
    if (!QCoreApplication::instance())
        return;
    qAddPostRoutine(applicationEnds);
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
        std::lock_guard lock(g_qtStepMutex);
        if (!g_applicationEnded)
            QMediaDevices::videoInputs();
    });
}

void MediaBackendWarmUp::waitForFinished()
{
    g_mediaWarmUp.join();
}
