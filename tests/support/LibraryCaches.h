#pragma once

#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The caches that the system's libraries keep in the user's cache folder,
// set up for a test program and every program it starts (the application,
// the probes). Tests point XDG_CACHE_HOME at a fresh folder each, so each of
// these programs would otherwise start from empty caches:
//
// - Mesa's shader cache is turned off. Its files are written by threads
//   that Mesa runs at the lowest scheduling class (SCHED_IDLE): on a machine
//   busy with other work they get no core for seconds at a time, and the
//   render thread, which hands them each shader it compiles, waits on their
//   queue, and the main thread waits on the render thread for its frames.
//   Without the cache each program compiles its shaders itself, which costs
//   every program the same share of the machine, a wait on no other thread.
//   (Qt's own cache of linked programs depends on Mesa's and goes with it.)
// - GStreamer's list of plug-ins (its registry) is one file for all the
//   tests of the build folder: built by the first program that needs it,
//   read by the others. Built anew in every program, it scans every plug-in
//   of the system (a child process that took 15 s on a loaded machine),
//   and the platform player's first video surface waits for that scan.
//
// A value the caller set is kept.
namespace LibraryCaches {

inline void prepare()
{
    if (!qEnvironmentVariableIsSet("MESA_SHADER_CACHE_DISABLE"))
        qputenv("MESA_SHADER_CACHE_DISABLE", "true");
    if (!qEnvironmentVariableIsSet("GST_REGISTRY")) {
        const QString folder = QStringLiteral(ZUMLI_TEST_CACHES_DIR);
        QDir().mkpath(folder);
        qputenv("GST_REGISTRY", QFile::encodeName(folder + QStringLiteral("/gstreamer-registry.bin")));
    }
}

} // namespace LibraryCaches
