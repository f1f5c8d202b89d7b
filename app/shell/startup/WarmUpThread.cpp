/*
 * Once-only start and joining of a warm-up thread, each step under one mutex.
 */
#include "WarmUpThread.h"

#include <QtGlobal>

QByteArray WarmUpThread::processEnvironment(const char *name)
{
    return qgetenv(name);
}

WarmUpThread::~WarmUpThread()
{
    // Destroying a still-joinable std::thread would terminate the program, so the holder waits
    // here.
    join();
}

bool WarmUpThread::start(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    if (m_started)
        return false;
    m_started = true;
    if (work)
        m_thread = std::thread(std::move(work));
    return true;
}

bool WarmUpThread::started() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

void WarmUpThread::join()
{
    std::lock_guard lock(m_mutex);
    if (m_thread.joinable())
        m_thread.join();
}
