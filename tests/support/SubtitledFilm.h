#pragma once

#include <QString>

// A generated film for measuring drawn subtitles: a black 16:9 picture of
// `height` lines at 10 frames a second, 12 s long, in MKV with one SRT
// subtitle track (marked the default one) whose cues ("HEH", capitals only) follow one another every
// half second from the start to the end, so that a track chosen late still
// has a cue to show soon. Made with the ffmpeg CLI in `dir`; returns its
// path, or an empty text (and a test failure naming ffmpeg's output) when it
// cannot be made.
class SubtitledFilm
{
public:
    static QString make(const QString &dir, int height);
};
