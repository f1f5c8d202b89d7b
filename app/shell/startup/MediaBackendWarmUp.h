#pragma once

#include "app/shell/startup/WarmUpThread.h"

// The platform player's media framework (GStreamer, under Qt Multimedia)
// sets itself up the first time a screen makes a video surface: it reads,
// and on a first run or after a system update rebuilds, its list of
// plug-ins, then Qt Multimedia loads its back end, which lists the
// system's cameras and sound devices, all on the main thread. Opening Live
// TV for the first time after a login froze the window for 0.7 s with that
// list at hand and for 3.9 s without. Started once the window has shown
// its first frame, a thread does the same set-up; the framework's own later
// call then finds it done (or waits for the thread to finish it, never
// doing it twice).
class MediaBackendWarmUp
{
public:
    // Whether Qt Multimedia will run on GStreamer, the only framework the
    // warm-up knows how to prepare.
    static bool applies(const WarmUpThread::Environment &environment);

    // Starts the thread when applies() says so for the process environment
    // and the application object exists; does nothing when called again.
    // The thread is joined when the program ends; it leaves Qt Multimedia
    // alone once the application object is being destroyed.
    static void start();

    // Waits until the thread, if one was started, has finished. For tests.
    static void waitForFinished();
};
