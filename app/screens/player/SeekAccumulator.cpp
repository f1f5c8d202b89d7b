/*
 * Sums arrow-key seeks during the gather delay and emits the total once the clock fires,
 * restarting the wait on every press.
 */
#include "SeekAccumulator.h"

#include "PlayerSteps.h"

SeekAccumulator::SeekAccumulator(PlaybackClock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{ }

SeekAccumulator::~SeekAccumulator()
{
    m_call.cancel();
}

QString SeekAccumulator::overlayText() const
{
    // m_shown survives reset, so the text stays after the seek fires; the qint64 cast drops
    // fractions, so 30 reads "+30s".
    return (m_shown > 0 ? QStringLiteral("+") : QString()) + QString::number(qint64(m_shown))
        + QStringLiteral("s");
}

void SeekAccumulator::accumulate(int direction)
{
    if (direction != -1 && direction != 1)
        return;
    if (direction == m_direction) {
        m_accumulated += PlayerSteps::seekStep * direction;
    } else {
        m_direction = direction;
        // Presses of +1, +1, −1 give 10, then 20, then −10.
        m_accumulated = PlayerSteps::seekStep * direction;
    }
    m_shown = m_accumulated;
    // Cancelling first keeps a single pending call, timed from the latest press.
    m_call.cancel();
    m_call = m_clock.schedule(PlayerSteps::seekGatherDelay, [this] { fire(); });
    emit accumulatedSeekChanged();
}

void SeekAccumulator::cancel()
{
    m_call.cancel();
    reset();
}

void SeekAccumulator::fire()
{
    // The reset comes before the emit, so a handler that starts a new gather is not wiped out.
    const double seconds = m_accumulated;
    reset();
    if (seconds != 0)
        emit ready(seconds);
}

void SeekAccumulator::reset()
{
    const bool changed = m_accumulated != 0 || m_direction != 0;
    m_accumulated = 0;
    m_direction = 0;
    if (changed)
        emit accumulatedSeekChanged();
}
