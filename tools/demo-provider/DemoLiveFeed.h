#pragma once

#include <QByteArray>
#include <QStringList>

// How a short clip becomes a live channel.
//
// As MPEG-TS: the clip's bytes again and again, paced to play time (a burst
// of `burstSeconds` first, so a player starts at once, then as fast as the
// clip plays) so that the client sees a live stream, not a download.
//
// As HLS: a sliding window of three segments over the clip's segments,
// moving every segment duration; a discontinuity marks each return to the
// first segment, where the time stamps start again.
class DemoLiveFeed
{
public:
    // Bytes of a looped clip of `clipBytes` playing `clipSeconds` that may
    // have been sent `elapsedMs` after the stream began.
    static qint64 bytesAllowed(
        qint64 elapsedMs, qint64 clipBytes, double clipSeconds, double burstSeconds = 3.0);

    // The live playlist at `nowMs` (milliseconds since the epoch) over
    // `segments` (the file names, in play order, each `segmentSeconds`
    // long), addressed under `urlPrefix` (e.g. "/hls/").
    static QByteArray hlsPlaylist(
        qint64 nowMs, const QStringList &segments, int segmentSeconds, const QString &urlPrefix);
};
