#pragma once

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// Hands one value from a worker thread to a coroutine waiting for it, and
// resumes that coroutine on the thread that awaited (which must run a Qt
// event loop: the main thread, or a caller blocked in QCoro::waitFor):
//
//     auto answer = std::make_shared<ThreadHandoff<Answer>>();
//     pool->start([answer] { answer->deliver(compute()); });
//     Answer a = co_await *answer;
//
// Unlike awaiting a QFuture through QCoro, which parks a QFutureWatcher to
// be deleted later by the awaiting thread's event loop (a loop that a caller
// on a pool thread never runs again once its call is done, so watcher and
// result stayed until the thread ended), nothing is left behind: the
// resumption is one queued call to the awaiting thread's resumer object (one
// per thread, gone with the thread).
template<typename T> class ThreadHandoff
{
public:
    ThreadHandoff() = default;
    ThreadHandoff(const ThreadHandoff &) = delete;
    ThreadHandoff &operator=(const ThreadHandoff &) = delete;

    // From any thread. Only the first value counts.
    void deliver(T value)
    {
        std::coroutine_handle<> waiting;
        QObject *resumer = nullptr;
        {
            QMutexLocker lock(&m_mutex);
            if (m_value)
                return;
            m_value = std::move(value);
            waiting = std::exchange(m_waiting, {});
            resumer = m_resumer;
        }
        if (waiting)
            QMetaObject::invokeMethod(
                resumer, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }

    // What `co_await` works with; trivially destructible (GCC 12 may destroy
    // temporaries of a co_await expression twice).
    struct Awaiter
    {
        ThreadHandoff *handoff;
        bool await_ready() const { return handoff->delivered(); }
        bool await_suspend(std::coroutine_handle<> awaiting) { return handoff->park(awaiting); }
        T await_resume() { return handoff->take(); }
    };
    static_assert(std::is_trivially_destructible_v<Awaiter>);

    Awaiter operator co_await() & { return Awaiter { this }; }

private:
    static QObject *threadResumer()
    {
        thread_local std::unique_ptr<QObject> resumer;
        if (!resumer)
            resumer = std::make_unique<QObject>();
        return resumer.get();
    }

    bool delivered()
    {
        QMutexLocker lock(&m_mutex);
        return m_value.has_value();
    }

    // False (do not suspend) when the value came in the meantime.
    bool park(std::coroutine_handle<> awaiting)
    {
        QObject *resumer = threadResumer();
        QMutexLocker lock(&m_mutex);
        if (m_value)
            return false;
        m_waiting = awaiting;
        m_resumer = resumer;
        return true;
    }

    T take()
    {
        QMutexLocker lock(&m_mutex);
        return std::move(*m_value);
    }

    QMutex m_mutex;
    std::optional<T> m_value;
    std::coroutine_handle<> m_waiting;
    QObject *m_resumer = nullptr;
};
