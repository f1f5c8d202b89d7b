/*
 * Turns a request path into a `DemoRoute`. Exact paths are tried first, then the artwork, TMDB and
 * subtitle prefixes, then the HLS segment pattern and last the account-carrying stream pattern. A
 * path matching none of them gets a default route of kind Unknown. `scope` then sorts a route into
 * the misbehaviour scopes.
 */
#include "tools/demo-provider/DemoRoute.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

DemoRoute fixed(DemoRoute::Kind kind)
{
    DemoRoute route;
    route.kind = kind;
    return route;
}

} // namespace

DemoRoute DemoRoute::classify(const QString &path)
{
    static const QList<std::pair<QString, Kind>> fixedPaths {
        { QStringLiteral("/player_api.php"), Kind::Api },
        { QStringLiteral("/get.php"), Kind::Playlist },
        { QStringLiteral("/playlist.m3u"), Kind::PlainPlaylist },
        { QStringLiteral("/xmltv.php"), Kind::Guide },
        { QStringLiteral("/xmltv.xml"), Kind::PlainGuide },
        { QStringLiteral("/xmltv.xml.gz"), Kind::GzipGuide },
        { QStringLiteral("/demo/misbehave"), Kind::Control },
    };
    for (const auto &[text, kind] : fixedPaths) {
        if (path == text)
            return fixed(kind);
    }

    if (path.startsWith(QLatin1String("/art/")))
        return fixed(Kind::Artwork);
    if (path.startsWith(QLatin1String("/tmdb/3/"))) {
        DemoRoute route = fixed(Kind::Tmdb);
        // Keeps the leading slash: "/tmdb/3/movie/5" gives "/movie/5".
        route.rest = path.mid(7);
        return route;
    }
    if (path.startsWith(QLatin1String("/opensubtitles/"))) {
        DemoRoute route = fixed(Kind::Subtitles);
        // "/opensubtitles" is 14 characters, so `rest` begins with "/"; e.g.
        // "/opensubtitles/subtitles" gives "/subtitles".
        route.rest = path.mid(14);
        return route;
    }

    // Only a single name of letters, digits, "_" and "-" ending in ".ts" matches; anything else
    // under /hls/ falls through to the stream pattern.
    static const QRegularExpression segment(QStringLiteral("^/hls/([A-Za-z0-9_-]+\\.ts)$"));
    if (const auto m = segment.match(path); m.hasMatch()) {
        DemoRoute route = fixed(Kind::HlsSegment);
        route.segment = m.captured(1);
        return route;
    }

    // [/TYPE]/USER/PASS/ID[.EXT]
    static const QRegularExpression stream(QStringLiteral(
        "^(?:/(live|movie|series))?/([^/]+)/([^/]+)/([0-9]{1,15})(?:\\.([A-Za-z0-9]{1,8}))?$"));
    const auto m = stream.match(path);
    if (!m.hasMatch())
        return {};
    DemoRoute route;
    const QString type = m.captured(1);
    route.extension = m.captured(5).toLower();
    if (type == QLatin1String("movie"))
        route.kind = Kind::Movie;
    else if (type == QLatin1String("series"))
        route.kind = Kind::Episode;
    else
        route.kind = route.extension == QLatin1String("m3u8") ? Kind::LiveHls : Kind::Live;
    // E.g. "/live/a%40b/p/12.ts" gives the user "a@b", password "p", id 12 and extension "ts".
    route.username = QUrl::fromPercentEncoding(m.captured(2).toUtf8());
    route.password = QUrl::fromPercentEncoding(m.captured(3).toUtf8());
    route.id = m.captured(4).toLongLong();
    return route;
}

bool DemoRoute::isStream() const
{
    switch (kind) {
    case Kind::Live:
    case Kind::LiveHls:
    case Kind::HlsSegment:
    case Kind::Movie:
    case Kind::Episode:
        return true;
    default:
        return false;
    }
}

// Every kind not listed, including Control, Artwork, Tmdb and Subtitles, falls under Streams.
DemoScope DemoRoute::scope(const QString &action) const
{
    switch (kind) {
    case Kind::Api:
        return action.isEmpty() ? DemoScope::Account : DemoScope::Api;
    case Kind::Playlist:
    case Kind::PlainPlaylist:
        return DemoScope::Playlist;
    case Kind::Guide:
    case Kind::PlainGuide:
    case Kind::GzipGuide:
        return DemoScope::Guide;
    default:
        return DemoScope::Streams;
    }
}
