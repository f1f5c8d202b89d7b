/*
 * Stores the window state and last wake time; running is derived from the clock on each call, with
 * no timer.
 */
#include "MotionRest.h"

#include <utility>

MotionRest::MotionRest(Clock clock, qint64 quietMs)
    : m_clock(std::move(clock))
    , m_quietMs(quietMs)
{}

void MotionRest::setWindowState(bool shown, bool active)
{
    const bool wasLooked = m_shown && m_active;
    m_shown = shown;
    m_active = active;
    // Wakes only on the change into shown and active, so repeated calls with the same state do not
    // extend the quiet time.
    if (!wasLooked && shown && active)
        wake();
}

void MotionRest::wake()
{
    m_woken = true;
    m_wokenMs = m_clock();
}

qint64 MotionRest::msUntilRest() const
{
    if (!m_shown || !m_active || !m_woken)
        return -1;
    const qint64 left = m_wokenMs + m_quietMs - m_clock();
    // Example: woken at 1000, quiet 8000, clock 9000 gives 0 left, so -1 and not running.
    return left > 0 ? left : -1;
}

bool MotionRest::isRunning() const
{
    return msUntilRest() > 0;
}
