#pragma once

#include "shared/model/Playlist.h"

#include <QList>

class StorageService;

// What goes with a deleted playlist: its password, favourites, watch
// history, positions and catalogue cache folder. Another saved playlist of
// the same account (same storage scope) shares all but the password, so
// then only the password goes. Call it while the deleted playlist is still
// the active one (when it was), before another becomes active: the store
// clears the active playlist's cache itself.
namespace PlaylistDataRemoval {

void remove(StorageService &storage, const Playlist &deleted, const QList<Playlist> &remaining);

} // namespace PlaylistDataRemoval
