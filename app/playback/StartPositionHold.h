#pragma once

#include "app/playback/PlaybackClock.h"

#include <optional>

// A position a player was sent to and has not shown yet. A player can drop
// a seek it gets while the item is still opening (libvlc, and Qt
// Multimedia on a busy machine), and play on from the start: the position
// is held until the player has played on from a time near it, sent again
// while the player runs and tells a time elsewhere, and given up after a
// few tries: a file the player cannot seek precisely plays on from where it
// is, but a player still short of half the position has played on from the
// start because it cannot read there (a server that fails past a point),
// and that is told as unreachable rather than passed off as a start. libvlc
// tells the asked time as soon as it takes a seek, before it has read
// anything there (paused then, it tells 0), so one time near the target is
// not enough: a later, greater one is.
class StartPositionHold
{
public:
    // Sent again when not reached this long after it was sent.
    static constexpr PlaybackClock::Duration reapplyDelay = std::chrono::milliseconds(2000);
    // Sent at most this many times in all.
    static constexpr int maxApplications = 6;
    // A time this close counts as reached (seeks land on a key frame).
    static constexpr double reachedMargin = 5.0;
    // The margin for `target`: never more than half of it, so a player
    // that plays on from the start is not taken to be at a position a few
    // seconds in.
    static double reachedMarginFor(double target);

    enum class Step { wait, sendAgain, unreachable };

    // A seek to `target` was sent at `now`.
    void sent(double target, PlaybackClock::Duration now);
    // Nothing is held any more (a new item, a stop).
    void release();
    const std::optional<double> &target() const { return m_target; }

    // The player tells `time`; `running` when it plays or is paused and
    // could have gone there. sendAgain: send the seek to target() again
    // and call sent(). unreachable: the tries are spent and the player plays
    // on from near the start; the item cannot be read at the position.
    // Reaching the target (a time near it, then a greater one), or giving
    // up, releases it.
    Step update(double time, bool running, PlaybackClock::Duration now);

private:
    std::optional<double> m_target;
    int m_applications = 0;
    // The first time near the target the player told since the last send.
    std::optional<double> m_nearTime;
    PlaybackClock::Duration m_sentAt { 0 };
};
