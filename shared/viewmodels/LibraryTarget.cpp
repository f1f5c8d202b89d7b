/*
 * Fixes the target of a load, meaning the playlist, its scope key and its cache folder, and later
 * checks by id and scope key whether that playlist is still the active one.
 */
#include "shared/viewmodels/LibraryTarget.h"

#include "shared/persistence/StorageService.h"

#include <QDir>

std::optional<LibraryTarget> LibraryTarget::capture(StorageService &storage)
{
    std::optional<Playlist> playlist = storage.getCurrentPlaylist();
    if (!playlist)
        return std::nullopt;
    LibraryTarget target { *playlist, StorageService::storageScopeKey(*playlist), storage.cacheDirectory() };
    return target;
}

std::optional<QString> LibraryTarget::indexFile(const QString &fileName) const
{
    if (!cacheDirectory)
        return std::nullopt;
    return QDir(*cacheDirectory).filePath(fileName);
}

bool LibraryTarget::isActive(const StorageService &storage) const
{
    const std::optional<Playlist> active = storage.currentPlaylist();
    // A playlist with the same id under a changed scope key counts as inactive.
    return active && active->id == playlist.id && StorageService::storageScopeKey(*active) == scopeKey;
}
