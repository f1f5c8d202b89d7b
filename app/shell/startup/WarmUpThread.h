#pragma once

#include <QByteArray>

#include <functional>
#include <mutex>
#include <thread>

// A thread of the start-up warm-ups: started at most once, and joined when
// its holder ends (for the warm-ups: when the program ends, whichever way
// main() returns), so that no warm-up is still running while the libraries
// it uses are unloaded.
class WarmUpThread
{
public:
    // Reads an environment variable; empty when unset. The warm-ups decide
    // through it whether they apply, so that tests can give them any
    // environment.
    using Environment = std::function<QByteArray(const char *name)>;

    // The process environment.
    static QByteArray processEnvironment(const char *name);

    WarmUpThread() = default;
    ~WarmUpThread();

    WarmUpThread(const WarmUpThread &) = delete;
    WarmUpThread &operator=(const WarmUpThread &) = delete;

    // Runs `work` on a thread of its own unless start() was called before
    // (whether or not it started a thread then: an empty `work` starts
    // none but counts as the one start). True when this call started it.
    bool start(std::function<void()> work);

    // Whether start() has been called.
    bool started() const;

    // Waits until the thread, if one was started, has finished.
    void join();

private:
    mutable std::mutex m_mutex;
    std::thread m_thread;
    bool m_started = false;
};
