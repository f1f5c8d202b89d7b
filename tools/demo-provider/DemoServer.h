#pragma once

#include "tools/demo-provider/DemoArtwork.h"
#include "tools/demo-provider/DemoCatalogue.h"
#include "tools/demo-provider/DemoFaults.h"
#include "tools/demo-provider/DemoMedia.h"
#include "tools/demo-provider/DemoSubtitleAnswers.h"
#include "tools/demo-provider/DemoTmdbAnswers.h"
#include "tools/demo-provider/DemoTmdbIds.h"
#include "tools/demo-provider/DemoXtreamAnswers.h"

#include <QString>

#include <atomic>
#include <memory>

// The demo provider's HTTP server on 127.0.0.1, on its own threads for the
// object's lifetime:
//   /player_api.php                 the Xtream Codes API (DemoXtreamAnswers)
//   /get.php, /playlist.m3u         the M3U playlist (get.php checks the account)
//   /xmltv.php, /xmltv.xml[.gz]     the guide (xmltv.php checks the account;
//                                   plain, or gzip with `gzipGuide`)
//   /live/U/P/ID.ts, /U/P/ID        a live channel: the clip looped in real time
//   /live/U/P/ID.m3u8, /hls/*.ts    the same as live HLS
//   /movie/U/P/ID.EXT, /series/...  a film or an episode, with byte ranges
//   /demo/misbehave?rule=RULE       adds a misbehaviour (DemoFault), "off"
//                                   clears them all
//   /art/...                        logos, posters, covers, backdrops and
//                                   portraits (DemoArtwork); the catalogue's
//                                   picture addresses point here
//   /tmdb/3/...                     a stand-in for TMDB's API
//                                   (DemoTmdbAnswers; its pictures are
//                                   below /art/tmdb)
//   /opensubtitles/...              a stand-in for OpenSubtitles
//                                   (DemoSubtitleAnswers)
// Misbehaviours never touch the pictures and the stand-ins.
// Wrong credentials give 401 (the account call: "auth" 0).
class DemoServer
{
public:
    struct Options
    {
        QString username = QStringLiteral("demo");
        QString password = QStringLiteral("demo");
        bool gzipGuide = false;
        // The keys the stand-ins want (empty: they answer 401 to all).
        QString tmdbKey = QStringLiteral("zumli-demo");
        QString subtitlesKey = QStringLiteral("zumli-demo");
    };

    DemoServer(DemoCatalogue catalogue, DemoMedia media, Options options);
    ~DemoServer();
    DemoServer(const DemoServer &) = delete;
    DemoServer &operator=(const DemoServer &) = delete;

    // Listens on `port` (0: a free one) and rewrites the playlist's panel
    // address to this server's. Returns false when the port is taken.
    bool start(quint16 port = 0);
    void stop();

    quint16 port() const;
    QString baseUrl() const; // "http://127.0.0.1:<port>"
    // What the application's environment names the stand-ins by:
    // ZUMLI_TMDB_API_BASE, ZUMLI_TMDB_IMAGE_BASE, ZUMLI_OPENSUBTITLES_BASE
    // and the keys ZUMLI_TMDB_API_KEY, ZUMLI_OPENSUBTITLES_API_KEY.
    QList<std::pair<QString, QString>> standInEnvironment() const;
    DemoFaults &faults() { return m_faults; }
    const DemoCatalogue &catalogue() const { return m_catalogue; }
    const Options &options() const { return m_options; }

private:
    struct Impl;

    DemoCatalogue m_catalogue;
    DemoMedia m_media;
    Options m_options;
    DemoXtreamAnswers m_answers;
    DemoFaults m_faults;
    DemoArtwork m_artwork;
    DemoTmdbIds m_tmdbIds;
    DemoTmdbAnswers m_tmdb;
    DemoSubtitleAnswers m_subtitles;
    std::unique_ptr<Impl> d;
};
