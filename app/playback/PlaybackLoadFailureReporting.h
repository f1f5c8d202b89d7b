#pragma once

// What an engine may tell the playback coordinator beyond the playback
// contract: that the stream it was last given could not be loaded at all
// (an HTTP error, a format it does not recognise, the end of the stream
// before any frame). An engine implements this next to PlaybackEngine; the
// coordinator finds it by dynamic_cast. The answer is reset by the engine's
// load and stop.
//
// The coordinator counts a slow libmpv start of a film or episode as
// started when the engine setting is "mpv"; an engine that reports a load
// failure here is not counted so.
class PlaybackLoadFailureReporting
{
public:
    virtual ~PlaybackLoadFailureReporting() = default;

    virtual bool hasFailedToLoad() const = 0;
    // The item plays, but not from the position it was opened at, and the
    // engine has given up going there: it cannot seek in this stream, so
    // reopening it on the same engine would start it from the beginning
    // again. Reset with the load failure.
    virtual bool cannotReachStart() const { return false; }

protected:
    PlaybackLoadFailureReporting() = default;
};
