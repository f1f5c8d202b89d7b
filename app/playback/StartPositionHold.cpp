#include "app/playback/StartPositionHold.h"

#include <cmath>

void StartPositionHold::sent(double target, PlaybackClock::Duration now)
{
    if (m_target != target)
        m_applications = 0;
    m_target = target;
    ++m_applications;
    m_sentAt = now;
}

void StartPositionHold::release()
{
    m_target.reset();
    m_applications = 0;
}

StartPositionHold::Step StartPositionHold::update(double time, bool running, PlaybackClock::Duration now)
{
    if (!m_target)
        return Step::wait;
    if (std::abs(time - *m_target) <= reachedMargin) {
        release();
        return Step::wait;
    }
    // Only a player that runs and tells its time has shown where it went:
    // while it opens or buffers, or reads 0, the seek may still be on its
    // way.
    if (!running || time <= 0 || now - m_sentAt < reapplyDelay)
        return Step::wait;
    if (m_applications >= maxApplications) {
        release();
        return Step::wait;
    }
    return Step::sendAgain;
}
