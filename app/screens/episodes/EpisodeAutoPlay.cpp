/*
 * Counts down on the injected clock by scheduling one call a second. Each tick schedules the next,
 * and cancelling the pending call stops the countdown.
 */
#include "EpisodeAutoPlay.h"

using namespace std::chrono_literals;

EpisodeAutoPlay::EpisodeAutoPlay(PlaybackClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{ }

EpisodeAutoPlay::~EpisodeAutoPlay()
{
    m_tick.cancel();
}

void EpisodeAutoPlay::start()
{
    m_tick.cancel();
    m_shown = true;
    m_secondsLeft = countdownSeconds;
    emit changed();
    scheduleTick();
}

void EpisodeAutoPlay::stop()
{
    m_tick.cancel();
    if (!m_shown)
        return;
    m_shown = false;
    emit changed();
}

void EpisodeAutoPlay::scheduleTick()
{
    m_tick = m_clock.schedule(1s, [this] { tick(); });
}

void EpisodeAutoPlay::tick()
{
    // Starting from 10, the ninth tick leaves 1 and the tenth ends here, so elapsed comes ten
    // seconds after start.
    if (m_secondsLeft < 2) {
        m_shown = false;
        emit changed();
        emit elapsed();
        return;
    }
    --m_secondsLeft;
    emit changed();
    scheduleTick();
}
