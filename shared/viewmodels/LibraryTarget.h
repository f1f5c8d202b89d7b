#pragma once

#include "shared/model/Playlist.h"

#include <QString>

#include <optional>

class StorageService;

// The playlist a load or a download works for, fixed when it starts: the
// playlist, its storage scope and its cache folder. A download that ends
// after the user switched to another playlist finds its target no longer
// active and then writes and publishes nothing, so one playlist's catalogue
// never lands in another's index.
struct LibraryTarget
{
    Playlist playlist;
    QString scopeKey;
    std::optional<QString> cacheDirectory;

    // The active playlist and its cache folder (made when missing); none
    // without an active playlist.
    static std::optional<LibraryTarget> capture(StorageService &storage);

    // The index file of this playlist's folder; none without a folder.
    std::optional<QString> indexFile(const QString &fileName) const;
    // Whether this playlist (same id and scope) is still the active one.
    bool isActive(const StorageService &storage) const;
};
