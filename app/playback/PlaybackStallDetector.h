#pragma once

#include "app/playback/PlaybackClock.h"

#include <chrono>

// Tells a stream that has stopped moving from one that plays or was paused.
// It is fed readings of the playing engine; a stream whose position has not
// moved for `limit` while it should be playing (playing, buffering, or
// halted on its own before its end) is stalled: a server that cuts the
// connection leaves the last frame on screen with the engine still playing
// or waiting, or ends a live stream or a film half way.
//
// A pause on request, and a film that stands at its end, are not stalls.
// Any such reading, and any movement of the position, starts the wait over.
//
// Main thread only; time comes from the injected clock.
class PlaybackStallDetector
{
public:
    using Duration = PlaybackClock::Duration;

    // A film or episode this close to its length has ended, not halted.
    static constexpr double endMargin = 3;
    // A position that moves less than this has not moved.
    static constexpr double movement = 0.05;

    struct Reading
    {
        double position = 0;
        // 0 (or not finite) while unknown, as for a live stream.
        double duration = 0;
        bool isPlaying = false;
        bool isBuffering = false;
        // Paused on request, or restarting its stream on its own.
        bool pausedOnRequest = false;
    };

    PlaybackStallDetector(PlaybackClock &clock, Duration limit);

    // A new stream, or a reconnection: the wait starts now, from nothing.
    void reset();
    // One reading; true once the stream counts as stalled (and for every
    // later reading until it moves again or reset() is called).
    bool update(const Reading &reading);
    bool isStalled() const { return m_stalled; }
    // The last position above 0 at which the stream was seen (an engine
    // between two streams reads 0): where a film reopens.
    double lastPosition() const { return m_lastPlayed; }

private:
    PlaybackClock &m_clock;
    Duration m_limit;
    bool m_hasReading = false;
    double m_lastPosition = 0;
    double m_lastPlayed = 0;
    Duration m_since { 0 };
    bool m_stalled = false;
};
