/*
 * Chooses the address a film plays from: taken straight from the film record, or built from the
 * account's server, credentials, stream id and extension.
 */
#include "MovieStreamAddress.h"

#include <QUrl>

namespace {

bool present(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// A path segment: "/", "?", "#", "%" and blanks are encoded; the other
// characters RFC 3986 allows in a segment stay.
QString pathSegment(const QString &text)
{
    // QUrl::toPercentEncoding never encodes letters, digits and "-._~"; the exclude list keeps the
    // sub-delimiters, ":" and "@" as well, so a password "a/b c" becomes "a%2Fb%20c".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!$&'()*+,;=:@")));
}

} // namespace

std::optional<QString> MovieStreamAddress::immediate(const Movie &movie, const Playlist &playlist)
{
    if (playlist.playlistType == PlaylistType::m3u) {
        if (present(movie.directSource))
            return movie.directSource;
        if (present(movie.streamURL))
            return movie.streamURL;
        return std::nullopt;
    }
    // Every non-M3U playlist takes this branch. An empty extension counts as absent here, so it
    // falls through to the direct source rather than to the "mp4" default of withExtension.
    if (present(movie.containerExtension))
        return withExtension(movie, playlist, *movie.containerExtension);
    if (present(movie.directSource))
        return movie.directSource;
    return std::nullopt;
}

bool MovieStreamAddress::needsProviderInfo(const Movie &movie, const Playlist &playlist)
{
    return playlist.playlistType == PlaylistType::xtreamCodes && !immediate(movie, playlist);
}

QString MovieStreamAddress::withExtension(
    const Movie &movie, const Playlist &playlist, const QString &extension)
{
    // Example: server S, user "u", password "p", stream id 42 and extension "mkv" give
    // "S/movie/u/p/42.mkv".
    return playlist.serverURL + QStringLiteral("/movie/") + pathSegment(playlist.username) + QLatin1Char('/')
        + pathSegment(playlist.password) + QLatin1Char('/') + QString::number(movie.streamId)
        + QLatin1Char('.') + (extension.isEmpty() ? QStringLiteral("mp4") : extension);
}
