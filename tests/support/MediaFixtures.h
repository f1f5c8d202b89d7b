#pragma once

#include <QString>

// Short test streams made with the ffmpeg CLI the first time any of them is
// asked for, into one folder shared by every test process of the build
// (ZUMLI_TEST_MEDIA_DIR). Several processes may ask at once: the set is made
// in a private folder under a lock and renamed into place whole, so a
// reader never sees half a file. Throws std::runtime_error (with ffmpeg's
// output) when the files cannot be made.
class MediaFixtures
{
public:
    static QString mpegTs(); // 10 s 320x240 25 fps H.264 + AAC, MPEG-TS
    static QString mp4(); // the same content, MP4 (moov atom first)
    static QString hlsPlaylist(); // HLS folder with index.m3u8 and 2 s segments; the path of index.m3u8
    static QString mkvWithTracks(); // 10 s 320x240 H.264, AAC audio "eng" ("English") and "tur"
                                    // ("Türkçe"), one SRT subtitle track "eng"
    static QString mp4WithTracks(); // the tracks of mkvWithTracks() in MP4 (subtitles as mov_text)
    static QString srtFile(); // a small standalone .srt covering 0-10 s
    static QString directory(); // the folder holding them all
};
