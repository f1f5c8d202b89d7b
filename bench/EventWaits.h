#pragma once

// Event loops of the benchmark programs.
//
// `QCoreApplication::processEvents(flags, ms)` returns at once when no event
// is pending, so a loop around it polls: it keeps one of the two cores a
// benchmark is pinned to busy, the core the render thread and the software
// renderer would otherwise draw on, and every frame then takes longer than
// the program would make it take. These loops sleep until an event comes;
// a short precise timer wakes them to look at conditions other threads set.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <functional>

#include <time.h>

namespace BenchEvents {

// The steady clock in nanoseconds: one clock for the moments the meters
// take on different threads.
inline qint64 steadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The CPU time the calling thread has used, in nanoseconds: unlike the wall
// time it does not grow while the thread waits or the machine's other
// programs hold its core.
inline qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Handles events until `done()` holds or `ms` have passed; returns `done()`.
// Objects whose deletion was deferred (a screen a Loader let go) are
// deleted as the application's own event loop deletes them: processEvents()
// alone never does, and they would pile up over the rounds.
inline bool waitUntil(const std::function<bool()> &done, qint64 ms)
{
    QElapsedTimer timer;
    timer.start();
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(1);
    while (!done() && timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return done();
}

// Handles events for `ms`.
inline void runFor(qint64 ms)
{
    waitUntil([] { return false; }, ms);
}

} // namespace BenchEvents
