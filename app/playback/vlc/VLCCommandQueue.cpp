#include "app/playback/vlc/VLCCommandQueue.h"

#include <QCoreApplication>

VLCCommandQueue &VLCCommandQueue::shared()
{
    static VLCCommandQueue queue;
    // Players are released on the queue as their screens close, the last
    // ones as the application ends. Those releases run while the application
    // object still stands: libvlc's last threads (its subtitle renderer's
    // fonts among them) must not overlap its teardown.
    static const bool drainsWithTheApplication = [] {
        qAddPostRoutine([] { queue.waitForIdle(); });
        return true;
    }();
    Q_UNUSED(drainsWithTheApplication);
    return queue;
}

VLCCommandQueue::VLCCommandQueue()
    : m_thread([this] { run(); })
{ }

VLCCommandQueue::~VLCCommandQueue()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true; // what is queued still runs
        m_changed.wakeAll();
    }
    m_thread.join();
}

void VLCCommandQueue::post(std::function<void()> command)
{
    QMutexLocker lock(&m_mutex);
    m_commands.push_back(std::move(command));
    m_changed.wakeAll();
}

void VLCCommandQueue::waitForIdle()
{
    QMutexLocker lock(&m_mutex);
    while (m_running || !m_commands.empty())
        m_changed.wait(&m_mutex);
}

void VLCCommandQueue::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (m_commands.empty() && !m_stopping)
            m_changed.wait(&m_mutex);
        if (m_commands.empty())
            return;
        std::function<void()> command = std::move(m_commands.front());
        m_commands.pop_front();
        m_running = true;
        lock.unlock();
        command();
        command = nullptr; // what it held goes on this thread too
        lock.relock();
        m_running = false;
        m_changed.wakeAll();
    }
}
