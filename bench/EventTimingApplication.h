#pragma once

#include <QCoreApplication>
#include <QThread>

#include <time.h>

// An application that measures the main thread's own work per event:
// the longest thread CPU time one event took there (queued calls,
// coroutine resumptions, timers). Unlike a heartbeat's gap it does not grow
// when the machine is busy with other programs, so it tells what the
// program itself holds the main thread for. `Base` is QCoreApplication or,
// for benchmarks that show windows, QGuiApplication.
template<typename Base> class EventTimingOf : public Base
{
public:
    using Base::Base;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (QThread::currentThread() != this->thread() || m_depth > 0)
            return Base::notify(receiver, event);
        ++m_depth;
        const qint64 start = cpuNanoseconds();
        const bool handled = Base::notify(receiver, event);
        m_longestNs = std::max(m_longestNs, cpuNanoseconds() - start);
        --m_depth;
        return handled;
    }

    double longestEventMs() const { return m_longestNs / 1e6; }
    void reset() { m_longestNs = 0; }

private:
    static qint64 cpuNanoseconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    int m_depth = 0;
    qint64 m_longestNs = 0;
};

using EventTimingApplication = EventTimingOf<QCoreApplication>;
