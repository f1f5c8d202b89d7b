#pragma once

#include "shared/model/Playlist.h"

#include <optional>

// The profile header of the account section: the avatar letter, the name and
// the summary line of the active playlist.
namespace PlaylistProfile {

// The first character of the name upper-cased; "Z" without a playlist or
// with an empty name.
QString initial(const std::optional<Playlist> &playlist);
// The name; "ZumliTV" without a playlist.
QString name(const std::optional<Playlist> &playlist);
// "Aktif playlist yok" (in both languages) without a playlist; else the
// type label, " · " and the address: "M3U" with the link (the server
// address without one), "Xtream" with the server address.
QString summary(const std::optional<Playlist> &playlist);

} // namespace PlaylistProfile
