#pragma once

#include <QMutex>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <thread>

// One background thread on which the libvlc calls that may block run, one
// after another in the order they were queued: stopping a player (which
// waits for its input and output threads), handing it a media, starting it,
// releasing it. The main thread only queues and never waits for libvlc
// (except for waitForIdle, which tests and shutdown use).
class VLCCommandQueue
{
public:
    // The queue of the process; its thread runs until the process ends.
    static VLCCommandQueue &shared();

    VLCCommandQueue();
    ~VLCCommandQueue();
    VLCCommandQueue(const VLCCommandQueue &) = delete;
    VLCCommandQueue &operator=(const VLCCommandQueue &) = delete;

    // Runs `command` on the queue's thread after everything queued before.
    void post(std::function<void()> command);
    // Blocks until everything queued so far has run. Never call it from a
    // command.
    void waitForIdle();

private:
    void run();

    QMutex m_mutex;
    QWaitCondition m_changed;
    std::deque<std::function<void()>> m_commands;
    bool m_running = false; // a command is being run
    bool m_stopping = false;
    std::thread m_thread;
};
