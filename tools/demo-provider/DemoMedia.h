#pragma once

#include <QString>
#include <QStringList>

// The media the demo provider plays. `prepare` makes them once into
// `cacheDir` and reuses them on every later start: the live clip and its
// HLS segments (the test media set: 10 s of a test picture and tone, looped
// without end) and the demo's own films and episodes (DemoMediaMaker).
// `fromFixtures` serves the 10 s test clip for films and episodes too, for
// tests that need no long media. Throws std::runtime_error when ffmpeg is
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
    int filmSeconds = 10;
    QString episodeMp4; // the same tracks, an episode's length
    QString episodeMkv;
    int episodeSeconds = 10;

    static DemoMedia prepare(const QString &cacheDir);
    // The media in the folder the test media already use.
    static DemoMedia fromFixtures();
    // The file served for a film or episode address ending in `extension`.
    QString filmFor(const QString &extension) const;
    QString episodeFor(const QString &extension) const;
    // Every file the server serves.
    QStringList files() const;
};
