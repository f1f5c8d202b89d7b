/*
 * Checks that DemoRoute::classify sorts a request path into the kind of answer it asks for. From
 * stream paths it also takes the user, the password, the numeric id and the extension. Each case
 * also checks scope, which places the route among the misbehaviour scopes. Paths it does not
 * recognise come back as Unknown with empty fields.
 */
#include "tools/demo-provider/DemoRoute.h"

#include <gtest/gtest.h>

using Kind = DemoRoute::Kind;

TEST(DemoRoute, PathsAreSortedIntoWhatTheyAskFor)
{
    struct Case
    {
        const char *path;
        Kind kind;
        const char *user;
        const char *password;
        qint64 id;
        const char *extension;
        DemoScope scope;
    };
    // Extensions come back lower-cased, and a bare user/password/id path is a live stream without
    // an extension. Paths are Unknown when they climb out of /hls with .., give an id that is not
    // a number, name an unknown type or have an extra path part.
    const Case cases[] = {
        { "/player_api.php", Kind::Api, "", "", 0, "", DemoScope::Api },
        { "/get.php", Kind::Playlist, "", "", 0, "", DemoScope::Playlist },
        { "/playlist.m3u", Kind::PlainPlaylist, "", "", 0, "", DemoScope::Playlist },
        { "/xmltv.php", Kind::Guide, "", "", 0, "", DemoScope::Guide },
        { "/xmltv.xml", Kind::PlainGuide, "", "", 0, "", DemoScope::Guide },
        { "/xmltv.xml.gz", Kind::GzipGuide, "", "", 0, "", DemoScope::Guide },
        { "/live/demo/secret/17.ts", Kind::Live, "demo", "secret", 17, "ts", DemoScope::Streams },
        { "/live/demo/secret/17.M3U8", Kind::LiveHls, "demo", "secret", 17, "m3u8", DemoScope::Streams },
        { "/demo/secret/42", Kind::Live, "demo", "secret", 42, "", DemoScope::Streams },
        { "/movie/demo/secret/100003.mkv", Kind::Movie, "demo", "secret", 100003, "mkv", DemoScope::Streams },
        { "/series/demo/secret/2112.mp4", Kind::Episode, "demo", "secret", 2112, "mp4", DemoScope::Streams },
        // Credentials arrive percent-encoded.
        { "/movie/a%20b/p%2Fq%26/5.avi", Kind::Movie, "a b", "p/q&", 5, "avi", DemoScope::Streams },
        { "/hls/segment003.ts", Kind::HlsSegment, "", "", 0, "", DemoScope::Streams },
        { "/demo/misbehave", Kind::Control, "", "", 0, "", DemoScope::Streams },
        // Not ours.
        { "/", Kind::Unknown, "", "", 0, "", DemoScope::Streams },
        { "/player_api.php/x", Kind::Unknown, "", "", 0, "", DemoScope::Streams },
        { "/hls/../secret.ts", Kind::Unknown, "", "", 0, "", DemoScope::Streams },
        { "/movie/demo/secret/abc.mkv", Kind::Unknown, "", "", 0, "", DemoScope::Streams },
        { "/radio/demo/secret/5.ts", Kind::Unknown, "", "", 0, "", DemoScope::Streams },
        { "/live/demo/x/y/5.ts", Kind::Unknown, "", "", 0, "", DemoScope::Streams },
    };
    for (const Case &c : cases) {
        // classify sees only the path; the query with its credentials is not part of these cases.
        const DemoRoute route = DemoRoute::classify(QString::fromLatin1(c.path));
        EXPECT_EQ(route.kind, c.kind) << c.path;
        EXPECT_EQ(route.username, QString::fromLatin1(c.user)) << c.path;
        EXPECT_EQ(route.password, QString::fromLatin1(c.password)) << c.path;
        EXPECT_EQ(route.id, c.id) << c.path;
        EXPECT_EQ(route.extension, QString::fromLatin1(c.extension)) << c.path;
        // scope is given the get_live_streams action here, so the api route lands in Api, and
        // routes with no scope of their own report Streams.
        EXPECT_EQ(route.scope(QStringLiteral("get_live_streams")), c.scope) << c.path;
    }
    // An HLS segment route keeps the bare file name, without its folder, in segment.
    EXPECT_EQ(
        DemoRoute::classify(QStringLiteral("/hls/segment003.ts")).segment, QStringLiteral("segment003.ts"));
    // The account call has its own scope.
    EXPECT_EQ(DemoRoute::classify(QStringLiteral("/player_api.php")).scope(), DemoScope::Account);
}
