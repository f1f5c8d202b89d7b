/*
 * Works out where relative seeks and seek-bar positions land, guarding against positions and
 * durations that are not finite.
 */
#include "PlayerSteps.h"

#include <algorithm>
#include <cmath>

bool PlayerSteps::isKnownDuration(double duration)
{
    return std::isfinite(duration) && duration > 0;
}

double PlayerSteps::seekTarget(double position, double delta, double duration)
{
    // A position that is not finite counts as 0, so a +10 seek from it aims at 10.
    const double start = std::isfinite(position) ? position : 0;
    double target = start + delta;
    if (isKnownDuration(duration))
        target = std::min(target, duration);
    return std::max(target, 0.0);
}

double PlayerSteps::scrubTarget(double fraction, double duration)
{
    if (!isKnownDuration(duration))
        return -1;
    // A fraction that is not finite maps to the bar's start; 1.4 clamps to 1, so with a duration
    // of 600 the target is 600.
    const double clamped = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    return duration * clamped;
}
