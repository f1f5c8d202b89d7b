/*
 * Decides from successive engine readings whether a stream has stalled: a reading that moved, is
 * paused on request, or stands at its end restarts the wait, and any other reading reports a stall
 * once the limit has passed since then.
 */
#include "app/playback/PlaybackStallDetector.h"

#include <cmath>

PlaybackStallDetector::PlaybackStallDetector(PlaybackClock &clock, Duration limit)
    : m_clock(clock)
    , m_limit(limit)
{ }

void PlaybackStallDetector::reset()
{
    m_hasReading = false;
    m_lastPosition = 0;
    m_lastPlayed = 0;
    m_since = m_clock.now();
    m_stalled = false;
}

bool PlaybackStallDetector::update(const Reading &reading)
{
    const Duration now = m_clock.now();
    const double position = std::isfinite(reading.position) ? reading.position : 0;
    const bool knownLength = std::isfinite(reading.duration) && reading.duration > 0;
    const bool halted = !reading.isPlaying && !reading.isBuffering;
    // For a length of 3600, a halted reading at 3598 counts as ended, since 3598 >= 3597.
    const bool atEnd = halted && knownLength && position >= reading.duration - endMargin;
    const bool moved = !m_hasReading || std::abs(position - m_lastPosition) >= movement;
    // Keeps the last positive position, so a reading of 0 between streams does not lose the place
    // to reopen at.
    if (position > 0)
        m_lastPlayed = position;
    if (reading.pausedOnRequest || atEnd || moved) {
        m_hasReading = true;
        m_lastPosition = position;
        m_since = now;
        m_stalled = false;
        return false;
    }
    if (now - m_since >= m_limit)
        m_stalled = true;
    return m_stalled;
}
