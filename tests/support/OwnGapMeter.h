#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

// How long the calling thread has waited, ready to run, for a core held by
// other work since it started (the kernel's scheduler statistics), in
// nanoseconds; 0 where the kernel does not keep them.
inline qint64 threadCoreWaitNs()
{
    const int fd = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[96] = {};
    const ssize_t read = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (read <= 0)
        return 0;
    // "<time on a core> <time waiting for one> <slices>"
    unsigned long long onCore = 0;
    unsigned long long waiting = 0;
    return std::sscanf(text, "%llu %llu", &onCore, &waiting) == 2 ? qint64(waiting) : 0;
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
        m_lastCoreWaitNs = threadCoreWaitNs();
        m_longestOwnNs = 0;
        m_longestWallNs = 0;
    }

    void look()
    {
        const qint64 now = m_clock.nsecsElapsed();
        const qint64 coreWait = threadCoreWaitNs();
        const qint64 wall = now - m_lastNs;
        const qint64 own = wall - (coreWait - m_lastCoreWaitNs);
        if (own > m_longestOwnNs) {
            m_longestOwnNs = own;
            m_longestWallNs = wall;
        }
        m_lastNs = now;
        m_lastCoreWaitNs = coreWait;
    }

    qint64 longestOwnMs() const { return m_longestOwnNs / 1000000; }

    // "longest stretch of its own 12 ms (48 ms by the clock)".
    QString describe() const
    {
        return QStringLiteral("longest stretch of its own %1 ms (%2 ms by the clock)")
            .arg(m_longestOwnNs / 1000000)
            .arg(m_longestWallNs / 1000000);
    }

private:
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    qint64 m_lastCoreWaitNs = 0;
    qint64 m_longestOwnNs = 0;
    qint64 m_longestWallNs = 0;
};
