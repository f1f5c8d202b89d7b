#pragma once

#include "shared/model/Episode.h"
#include "shared/model/Playlist.h"

#include <QString>

#include <functional>
#include <optional>

// Where an episode is played from: the provider client's address (the
// episode's own address, else one built from the client's account), else
// one built from the active playlist's account.
class EpisodeStreamAddress
{
public:
    // The provider client's address rules: stream number, type "series",
    // direct source, custom stream id, container extension (none when
    // empty). None when the client has no account.
    using ClientAddress = std::function<std::optional<QString>(qint64 streamNumber, const Episode &episode)>;

    // The episode's id as a number when it reads as one, else the series'.
    static qint64 streamNumber(const Episode &episode, qint64 seriesStreamId);

    // The playlist fallback: server/series/user/password/<id>.<ext>, where
    // id is the custom stream id when it is not empty (an empty one would
    // name no file), else the episode's id, else the series' stream id; the
    // extension is the container's, else "mp4".
    static QString fromPlaylist(const Episode &episode, qint64 seriesStreamId, const Playlist &playlist);

    static std::optional<QString> resolve(const Episode &episode, qint64 seriesStreamId,
        const ClientAddress &client, const std::optional<Playlist> &activePlaylist);
};
