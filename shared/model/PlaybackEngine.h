#pragma once

#include "shared/model/PlaybackRequest.h"
#include "shared/model/PlayerKind.h"

// The interface every playback engine implements. Engines are long-lived
// objects confined to the main thread; no call is asynchronous and none
// throws.
class PlaybackEngine
{
public:
    virtual ~PlaybackEngine() = default;

    // Which engine this is; constant for an engine.
    virtual PlayerKind kind() const = 0;
    // True while playing and not paused.
    virtual bool isPlaying() const = 0;
    // True while waiting for data.
    virtual bool isBuffering() const = 0;
    // Playback position, seconds.
    virtual double currentTime() const = 0;
    // Length of the item as the engine knows it, seconds.
    virtual double duration() const = 0;
    // Current speed, 1 being normal.
    virtual float playbackRate() const = 0;
    // Current volume, 0 to 1.
    virtual float volume() const = 0;

    // Opens the request's streamURL and starts playing it, at startPosition
    // when one is given.
    virtual void load(const PlaybackRequest &request) = 0;
    // Pauses; isPlaying becomes false.
    virtual void pause() = 0;
    // Resumes after a pause; isPlaying becomes true.
    virtual void play() = 0;
    // Stops and releases the stream; a stopped engine accepts a new load.
    virtual void stop() = 0;
    // Jumps to an absolute position in seconds.
    virtual void seek(double position) = 0;
    // Sets the volume on the 0 to 1 scale.
    virtual void setVolume(float volume) = 0;
    // Sets the speed, reported back through playbackRate.
    virtual void setRate(float rate) = 0;

    // Playing and past position 0: an engine that reports playing at 0 has
    // not yet started. currentTime is read only while playing.
    bool isActivelyPlaying() const { return isPlaying() && currentTime() > 0; }

protected:
    PlaybackEngine() = default;
    PlaybackEngine(const PlaybackEngine &) = default;
    PlaybackEngine &operator=(const PlaybackEngine &) = default;
};
