/*
 * Resolves an episode's address by asking the client rules first, with a numeric stream number;
 * when they give none, it builds the address from the active playlist's account.
 */
#include "EpisodeStreamAddress.h"

qint64 EpisodeStreamAddress::streamNumber(const Episode &episode, qint64 seriesStreamId)
{
    bool ok = false;
    const qint64 number = episode.id.toLongLong(&ok);
    // toLongLong also accepts blanks around the digits; an id is a number
    // only when it is sign and digits.
    const bool plain = !episode.id.isEmpty() && !episode.id.front().isSpace() && !episode.id.back().isSpace();
    return ok && plain ? number : seriesStreamId;
}

QString EpisodeStreamAddress::fromPlaylist(
    const Episode &episode, qint64 seriesStreamId, const Playlist &playlist)
{
    QString id;
    if (episode.customSid && !episode.customSid->isEmpty())
        id = *episode.customSid;
    else if (!episode.id.isEmpty())
        id = episode.id;
    else
        id = QString::number(seriesStreamId);
    const QString extension
        = episode.containerExtension.isEmpty() ? QStringLiteral("mp4") : episode.containerExtension;
    // Example: id 77 and no extension give <server>/series/<user>/<password>/77.mp4.
    return playlist.serverURL + QStringLiteral("/series/") + playlist.username + u'/' + playlist.password
        + u'/' + id + u'.' + extension;
}

std::optional<QString> EpisodeStreamAddress::resolve(const Episode &episode, qint64 seriesStreamId,
    const ClientAddress &client, const std::optional<Playlist> &activePlaylist)
{
    // An empty client function is skipped rather than called.
    if (client) {
        if (auto address = client(streamNumber(episode, seriesStreamId), episode))
            return address;
    }
    if (!activePlaylist)
        return std::nullopt;
    return fromPlaylist(episode, seriesStreamId, *activePlaylist);
}
