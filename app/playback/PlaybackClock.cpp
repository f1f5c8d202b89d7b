/*
 * Copies of a ScheduledCall share one small cancelled/done state. A clock makes handles with
 * makeCall and passes each through claim just before running its action, so an action runs at most
 * once and never after cancel(). The system clock reads time from a QElapsedTimer started at
 * construction. It fires each call as a precise single-shot Qt timer bound to a context object on
 * the application's thread, so actions run from that thread's event loop.
 */
#include "app/playback/PlaybackClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

void ScheduledCall::cancel()
{
    if (d)
        d->cancelled = true;
}

bool ScheduledCall::isPending() const
{
    return d && !d->cancelled && !d->done;
}

ScheduledCall PlaybackClock::makeCall()
{
    ScheduledCall call;
    call.d = std::make_shared<ScheduledCall::State>();
    return call;
}

bool PlaybackClock::claim(const ScheduledCall &call)
{
    // A default-constructed handle has no state and is never claimed; a claimed call is marked
    // done, so isPending turns false.
    if (!call.d || call.d->cancelled || call.d->done)
        return false;
    call.d->done = true;
    return true;
}

namespace {

class SystemPlaybackClock final : public PlaybackClock
{
public:
    SystemPlaybackClock()
    {
        m_elapsed.start();
        // Timers fire on the thread the context object lives in: the thread
        // of the application object, i.e. the main thread.
        if (QCoreApplication::instance())
            m_context.moveToThread(QCoreApplication::instance()->thread());
    }

    Duration now() const override { return Duration(m_elapsed.elapsed()); }

    ScheduledCall schedule(Duration delay, std::function<void()> action) override
    {
        ScheduledCall call = makeCall();
        // Negative delays become 0. The lambda holds its own copy of the handle, so cancel() on
        // any other copy still stops the action.
        QTimer::singleShot(std::max<qint64>(0, delay.count()), Qt::PreciseTimer, &m_context,
                           [call, action = std::move(action)] {
                               if (claim(call))
                                   action();
                           });
        return call;
    }

private:
    QElapsedTimer m_elapsed;
    QObject m_context;
};

} // namespace

PlaybackClock &PlaybackClock::system()
{
    // Made on first call; when no application object exists yet, its context object stays on the
    // calling thread.
    static SystemPlaybackClock clock;
    return clock;
}
