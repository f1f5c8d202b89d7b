#pragma once

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

struct mpv_handle;

// One libmpv client handle, shared by the engine and the render context
// made on it: the handle is destroyed when the last holder lets go, so a
// render context (which must be freed first) always outlives nothing it
// needs. Made and mostly used on the main thread; the last holder may be a
// render thread.
//
// libmpv's wake-up callback arrives on libmpv's threads. It is forwarded to
// the thread of the receiver given to setWakeupHandler (the main thread),
// at most one queued call at a time, where the handler drains the event
// queue without waiting. No thread ever blocks in a wait on the handle, so
// destroying it never races with one.
class MPVHandle
{
public:
    // A new, uninitialised handle; none when libmpv cannot make one.
    static std::shared_ptr<MPVHandle> create();
    ~MPVHandle();
    MPVHandle(const MPVHandle &) = delete;
    MPVHandle &operator=(const MPVHandle &) = delete;

    mpv_handle *get() const { return m_mpv; }

    // Runs `handler` on `context`'s thread after libmpv signalled new
    // events. Replaces any earlier handler; an empty handler (or the end of
    // `context`) stops the forwarding. Call on the thread of `context`.
    void setWakeupHandler(QObject *context, std::function<void()> handler);
    // To be called by the handler before it drains the queue: a wake-up
    // arriving from then on schedules another call.
    void acknowledgeWakeup();

private:
    class Forwarder;
    explicit MPVHandle(mpv_handle *mpv);
    static void wakeupCallback(void *data);

    mpv_handle *m_mpv = nullptr;
    Forwarder *m_forwarder = nullptr; // lives on the handler's thread
    std::atomic<bool> m_wakeupQueued { false };
};
