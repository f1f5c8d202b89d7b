#include "app/playback/StartPositionHold.h"

#include <algorithm>
#include <cmath>

double StartPositionHold::reachedMarginFor(double target)
{
    return std::min(reachedMargin, target / 2.0);
}

void StartPositionHold::sent(double target, PlaybackClock::Duration now)
{
    if (m_target != target)
        m_applications = 0;
    m_target = target;
    ++m_applications;
    m_sentAt = now;
    m_nearTime.reset();
}

void StartPositionHold::release()
{
    m_target.reset();
    m_applications = 0;
    m_nearTime.reset();
}

StartPositionHold::Step StartPositionHold::update(double time, bool running, PlaybackClock::Duration now)
{
    if (!m_target)
        return Step::wait;
    if (std::abs(time - *m_target) <= reachedMarginFor(*m_target)) {
        // Played on from there: reached. Until then the seek may still be
        // on its way (nor is it sent again: the player says it took it).
        if (m_nearTime && time > *m_nearTime)
            release();
        else if (!m_nearTime)
            m_nearTime = time;
        return Step::wait;
    }
    m_nearTime.reset();
    // Only a player that runs and tells its time has shown where it went:
    // while it opens or buffers, or reads 0, the seek may still be on its
    // way.
    if (!running || time <= 0 || now - m_sentAt < reapplyDelay)
        return Step::wait;
    if (m_applications >= maxApplications) {
        const bool fromTheStart = time < *m_target / 2.0;
        release();
        return fromTheStart ? Step::unreachable : Step::wait;
    }
    return Step::sendAgain;
}
