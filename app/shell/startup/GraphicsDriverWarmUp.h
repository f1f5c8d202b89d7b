#pragma once

#include "app/shell/startup/WarmUpThread.h"

// Opening the OpenGL driver is the longest single step before the window's
// first frame: the driver library and the shader compiler it brings (tens
// of megabytes of code to map and relocate) are loaded when Qt first asks
// GLX for a configuration, on the main thread, as the window is made.
// A thread asks GLX for its configurations over an X connection of its own,
// which loads the driver while the main thread reads the views; Qt then
// finds the driver in memory. The connection stays open for the life of the
// process, so that the driver is not unloaded in between.
//
// The thread starts once the application object exists, not before it:
// loading a library holds the dynamic loader's lock, and the application
// object loads the platform plugin and its libraries, which would wait for
// the whole driver. Reading the views loads a few plugins, which may still
// wait, but most of its work runs beside the driver's load.
class GraphicsDriverWarmUp
{
public:
    // Whether the window will render through GLX on an X display, the only
    // case the warm-up knows how to prepare.
    static bool applies(const WarmUpThread::Environment &environment);

    // Makes Xlib safe to use from two threads. Called before the
    // application object opens its own X connection, when applies() says so
    // for the process environment.
    static void prepare();

    // Starts the thread when applies() says so for the process environment
    // (after prepare(), once the application object exists).
    static void start();
};
