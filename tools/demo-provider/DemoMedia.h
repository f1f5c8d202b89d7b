#pragma once

#include <QString>
#include <QStringList>

// The test media the demo provider plays, made once with ffmpeg into
// `cacheDir`/media (the test media set: 10 s of a test picture and tone)
// and reused by every later start. Throws std::runtime_error when ffmpeg is
// missing or fails.
struct DemoMedia
{
    QString liveTs; // MPEG-TS, looped for live channels
    double liveSeconds = 10.0;
    QString hlsDir; // the HLS segments of the same clip
    QStringList hlsSegments; // file names in play order
    int hlsSegmentSeconds = 2;
    QString filmMp4; // two audio tracks and a subtitle track
    QString filmMkv; // the same tracks in Matroska

    static DemoMedia prepare(const QString &cacheDir);
    // The media in the folder the test media already use.
    static DemoMedia fromFixtures();
    // The file served for a film or episode address ending in `extension`.
    QString filmFor(const QString &extension) const;
};
