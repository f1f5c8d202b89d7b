#pragma once

// What an engine may tell the playback coordinator beyond the playback
// contract: that it stands still because it was asked to (pause() and no
// play() since), or because it is starting its stream again on its own (a
// settings change it applies by restarting). An engine implements this next
// to PlaybackEngine; the
// coordinator finds it by dynamic_cast. Only an engine that tells a
// requested pause from a halt is watched for stalls once it plays: for any
// other, standing still may be a pause.
class PlaybackPauseReporting
{
public:
    virtual ~PlaybackPauseReporting() = default;

    virtual bool isPausedOnRequest() const = 0;
    virtual bool isRestartingItself() const { return false; }

protected:
    PlaybackPauseReporting() = default;
};
