/*
 * Runs the splash's single countdown: start() hands the scheduler one call to finish(), and two
 * flags make any repeated start or finish do nothing.
 */
#include "SplashTimer.h"

#include <QTimer>

SplashTimer::SplashTimer(Scheduler scheduler, int durationMs, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler ? std::move(scheduler)
                            : Scheduler([](int delayMs, QObject *context, std::function<void()> action) {
                                  // With `this` as context, Qt drops the pending call if the timer
                                  // is destroyed first.
                                  QTimer::singleShot(delayMs, context, std::move(action));
                              }))
    , m_durationMs(durationMs)
{ }

void SplashTimer::start()
{
    if (m_started)
        return;
    m_started = true;
    m_scheduler(m_durationMs, this, [this] { finish(); });
}

void SplashTimer::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    emit finished();
}
