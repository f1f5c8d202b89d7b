#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// The calling thread's scheduler statistics since it started, in
// nanoseconds: how long it ran on a core, and how long it waited, ready to
// run, for a core held by other work; 0 where the kernel does not keep them.
struct ThreadCoreTimes
{
    qint64 onCoreNs = 0;
    qint64 waitingNs = 0;
};

inline ThreadCoreTimes threadCoreTimes()
{
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char text[96] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (read <= 0)
        return {};
    // "<time on a core> <time waiting for one> <slices>"
    unsigned long long onCore = 0;
    unsigned long long waiting = 0;
    if (std::sscanf(text, "%llu %llu", &onCore, &waiting) != 2)
        return {};
    return { qint64(onCore), qint64(waiting) };
}

// The longest stretch between two looks of a thread at its work (e.g. two
// turns of its event loop), counted as the thread's own time: the stretch
// less what the thread spent ready to run while every core was busy with
// other work. A block of the thread's own (a wait on a lock or on another
// thread, a slow call) counts in full; a machine loaded by other programs
// does not lengthen it. Call look() from the thread measured.
class OwnGapMeter
{
public:
    OwnGapMeter() { restart(); }

    // Counts from now.
    void restart()
    {
        m_clock.start();
        m_lastNs = 0;
        m_last = threadCoreTimes();
        m_longestOwnNs = 0;
        m_longestWallNs = 0;
        m_longestOnCoreNs = 0;
        m_longestEndNs = 0;
    }

    void look()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const ThreadCoreTimes times = threadCoreTimes();
        const qint64 wall = now - m_lastNs;
        const qint64 own = wall - (times.waitingNs - m_last.waitingNs);
        if (own > m_longestOwnNs) {
            m_longestOwnNs = own;
            m_longestWallNs = wall;
            m_longestOnCoreNs = times.onCoreNs - m_last.onCoreNs;
            m_longestEndNs = now;
        }
        m_lastNs = now;
        m_last = times;
    }

    qint64 longestOwnMs() const { return m_longestOwnNs / 1000000; }

    // "longest stretch of its own 12 ms (48 ms by the clock, 10 ms of them
    // on a core), ended 2040 ms after the start".
    QString describe() const
    {
        return QStringLiteral("longest stretch of its own %1 ms (%2 ms by the clock, %3 ms of them on a core), "
                              "ended %4 ms after the start")
            .arg(m_longestOwnNs / 1000000)
            .arg(m_longestWallNs / 1000000)
            .arg(m_longestOnCoreNs / 1000000)
            .arg(m_longestEndNs / 1000000);
    }

private:
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    ThreadCoreTimes m_last;
    qint64 m_longestOwnNs = 0;
    qint64 m_longestWallNs = 0;
    qint64 m_longestOnCoreNs = 0;
    qint64 m_longestEndNs = 0;
};
