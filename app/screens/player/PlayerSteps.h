#pragma once

#include <chrono>

// The step sizes both player screens share, and where a seek lands.
class PlayerSteps
{
public:
    // One arrow press or skip button moves this many seconds.
    static constexpr double seekStep = 10;
    // Arrow presses closer together than this are gathered into one seek.
    static constexpr std::chrono::milliseconds seekGatherDelay { 400 };
    // One up/down press changes the volume by this much (0 to 1 scale).
    static constexpr float volumeStep = 0.1f;
    // Unmuting while the volume is 0 brings it back to this.
    static constexpr float unmuteVolume = 0.6f;
    // An item standing this close to its length has played to its end.
    static constexpr double endMargin = 1.5;
    // The controls hide this long after the last activity while playing.
    static constexpr std::chrono::milliseconds autoHideDelay { 3000 };

    // Whether an engine's duration is a real length: a stream that reports
    // none gives 0 (or a value that is not finite).
    static bool isKnownDuration(double duration);

    // Where a relative seek of `delta` seconds from `position` lands: never
    // before 0, and never after `duration` when the duration is known. With
    // an unknown duration a forward seek is not pulled back to the start.
    static double seekTarget(double position, double delta, double duration);

    // The position under a pointer at `fraction` (clamped to 0 … 1) of a
    // seek bar; none (a negative value) while the duration is unknown, since
    // the bar then maps to no time.
    static double scrubTarget(double fraction, double duration);
};
