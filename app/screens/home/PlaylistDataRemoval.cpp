#include "PlaylistDataRemoval.h"

#include "shared/persistence/StorageService.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace PlaylistDataRemoval {

void remove(StorageService &storage, const Playlist &deleted, const QList<Playlist> &remaining)
{
    const QString scope = StorageService::storageScopeKey(deleted);
    const bool scopeShared = std::any_of(remaining.cbegin(), remaining.cend(),
        [&](const Playlist &other) { return StorageService::storageScopeKey(other) == scope; });
    if (scopeShared) {
        // Another saved playlist is the same account: its favourites,
        // history and catalogue stay; only this record's password goes.
        storage.deletePlaylistPassword(deleted.id);
        return;
    }
    // Removes the active cache folder itself when the playlist is active.
    storage.deletePlaylistData(deleted);
    const QString root = storage.cacheRootDirectory();
    if (root.isEmpty())
        return;
    const QString folder = QDir(root).filePath(StorageService::cacheFolderName(scope));
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively())
        qWarning().noquote() << "[Playlists] could not remove the cache folder" << folder;
}

} // namespace PlaylistDataRemoval
