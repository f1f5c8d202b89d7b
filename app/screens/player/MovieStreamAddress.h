#pragma once

#include "shared/model/Movie.h"
#include "shared/model/Playlist.h"

#include <QString>

#include <optional>

// Where a film of the active playlist plays from.
//
// An M3U playlist's films carry the provider's full address (their direct
// source); it is played unchanged. An account playlist builds the provider's
// film address: server as stored, "/movie/", user name, "/", password, "/",
// stream id, ".", extension, with user name and password percent-encoded as
// path segments (a password holding "/", "?", "#", "%" or a blank would
// otherwise name another path). A film without an extension plays its
// direct source when it has one, else the provider is asked for the
// extension.
class MovieStreamAddress
{
public:
    // The address known without asking the provider; none when the
    // provider must be asked (needsProviderInfo) or the film has no address.
    static std::optional<QString> immediate(const Movie &movie, const Playlist &playlist);
    // Whether the extension has to come from the provider's film record.
    static bool needsProviderInfo(const Movie &movie, const Playlist &playlist);
    // The account address with `extension` ("mp4" when it is empty).
    static QString withExtension(const Movie &movie, const Playlist &playlist, const QString &extension);
};
