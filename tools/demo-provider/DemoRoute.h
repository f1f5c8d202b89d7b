#pragma once

#include "tools/demo-provider/DemoFaults.h"

#include <QString>

// What a request path asks the demo provider for. Stream paths carry the
// account as panels write them: /live/USER/PASS/ID.EXT (also without
// "/live"), /movie/USER/PASS/ID.EXT and /series/USER/PASS/ID.EXT; the user
// and password are percent-decoded.
struct DemoRoute
{
    enum class Kind {
        Unknown,
        Api, // /player_api.php
        Playlist, // /get.php
        PlainPlaylist, // /playlist.m3u
        Guide, // /xmltv.php
        PlainGuide, // /xmltv.xml
        GzipGuide, // /xmltv.xml.gz
        Live, // a live channel as one endless MPEG-TS
        LiveHls, // a live channel as an HLS playlist (.m3u8)
        HlsSegment, // /hls/NAME.ts, a segment that playlist lists
        Movie,
        Episode,
        Control, // /demo/misbehave
        Artwork, // /art/..., a picture (DemoArtwork)
        Tmdb, // /tmdb/3/..., the stand-in TMDB API
        Subtitles, // /opensubtitles/..., the stand-in OpenSubtitles API
    };

    Kind kind = Kind::Unknown;
    QString username;
    QString password;
    qint64 id = 0;
    QString extension; // lower case, "" when the address has none
    QString segment; // Kind::HlsSegment: the file name
    QString rest; // Kind::Tmdb: the path below "/tmdb/3"; Kind::Subtitles: below "/opensubtitles"

    static DemoRoute classify(const QString &path);
    // The scope misbehaviours of this request fall under; `action` is the
    // player_api.php action ("" for the account call).
    DemoScope scope(const QString &action = QString()) const;
    bool isStream() const;
};
