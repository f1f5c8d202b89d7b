#pragma once

#include <QString>

// Makes the demo's own films and episodes with the ffmpeg CLI, once, into
// a folder of the demo cache: long enough that playback is saved to the
// history and resumes (a film of 181 s, an episode of 91 s), each as
// Matroska and MP4 with a small picture, two audio tracks ("eng" English,
// "tur" Türkçe) and one English subtitle track running through the whole
// length. Several processes may start at once: the set is made under a lock
// in a private folder and renamed into place whole. Throws
// std::runtime_error when ffmpeg is missing or fails.
class DemoMediaMaker
{
public:
    static constexpr int filmSeconds = 181;
    static constexpr int episodeSeconds = 91;

    // The folder holding film.mkv, film.mp4, episode.mkv and episode.mp4.
    static QString ensure(const QString &cacheDir);

    // The subtitle text of a clip of `seconds`: one cue every 10 seconds.
    static QByteArray subtitles(int seconds);
};
