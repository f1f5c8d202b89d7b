#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include "EventWaits.h"

#include <time.h>

#include <cstdio>

// An application that measures the main thread's own work per event:
// the longest thread CPU time one event took there (queued calls,
// coroutine resumptions, timers). Unlike a heartbeat's gap it does not grow
// when the machine is busy with other programs, so it tells what the
// program itself holds the main thread for. `Base` is QCoreApplication or,
// for benchmarks that show windows, QGuiApplication.
//
// With ZUMLI_BENCH_LONG_EVENTS=N in the environment, every main-thread event
// over N ms of thread CPU time is printed on the standard error with its
// receiver's class and the event's type (43: a queued call, 1: a timer,
// e.g. a window's frame; 180: a future's result), to find what holds the
// thread.
template<typename Base> class EventTimingOf : public Base
{
public:
    using Base::Base;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != this->thread() || m_depth > 0)
            return Base::notify(receiver, event);
        ++m_depth;
        const int type = event->type();
        const char *receiverClass = receiver ? receiver->metaObject()->className() : "";
        const qint64 start = BenchEvents::threadCpuNs();
        const bool handled = Base::notify(receiver, event);
        const qint64 took = BenchEvents::threadCpuNs() - start;
        if (m_reportOverNs >= 0 && took > m_reportOverNs)
            std::fprintf(stderr, "long main-thread event: %.1f ms, %s, event type %d\n", took / 1e6,
                receiverClass, type);
        m_longestNs = std::max(m_longestNs, took);
        --m_depth;
        return handled;
    }

    double longestEventMs() const { return m_longestNs / 1e6; }
    void reset() { m_longestNs = 0; }

private:
    int m_depth = 0;
    qint64 m_longestNs = 0;
    const qint64 m_reportOverNs = qEnvironmentVariableIsSet("ZUMLI_BENCH_LONG_EVENTS")
        ? qint64(qEnvironmentVariableIntValue("ZUMLI_BENCH_LONG_EVENTS")) * 1000000
        : -1;
};

using EventTimingApplication = EventTimingOf<QCoreApplication>;
