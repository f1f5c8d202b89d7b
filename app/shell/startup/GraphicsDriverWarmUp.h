#pragma once

#include "app/shell/startup/WarmUpThread.h"

// Opening the OpenGL driver is the longest single step before the window's
// first frame: the driver library and the shader compiler it brings (tens
// of megabytes of code to map and relocate) are loaded when Qt first asks
// GLX for a configuration, on the main thread, as the window is made.
// Started first thing in main(), a thread asks GLX for its configurations
// over an X connection of its own, which loads the driver while the main
// thread sets up the application and reads the views; Qt then finds the
// driver in memory. The connection stays open for the life of the process,
// so that the driver is not unloaded in between.
class GraphicsDriverWarmUp
{
public:
    // Whether the window will render through GLX on an X display, the only
    // case the warm-up knows how to prepare.
    static bool applies(const WarmUpThread::Environment &environment);

    // Starts the thread when applies() says so for the process environment.
    static void start();
};
