/*
 * Exposes a StorageService to QML. Each property reads straight from the store on every read, and
 * nothing is cached here. The store's four change signals are forwarded unchanged, so views
 * re-read whenever the store announces a change.
 */
#include "StorageServiceFace.h"

#include "shared/persistence/StorageService.h"

StorageServiceFace::StorageServiceFace(StorageService &storage, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
{
    // These are signal-to-signal connections. The four playlist properties share
    // currentPlaylistChanged, so one change from the store refreshes all four.
    connect(
        &storage, &StorageService::currentPlaylistChanged, this, &StorageServiceFace::currentPlaylistChanged);
    connect(&storage, &StorageService::favoritesVersionChanged, this,
        &StorageServiceFace::favoritesVersionChanged);
    connect(
        &storage, &StorageService::historyVersionChanged, this, &StorageServiceFace::historyVersionChanged);
    connect(&storage, &StorageService::categoriesVersionChanged, this,
        &StorageServiceFace::categoriesVersionChanged);
}

bool StorageServiceFace::hasCurrentPlaylist() const
{
    return m_storage.currentPlaylist().has_value();
}

QString StorageServiceFace::currentPlaylistId() const
{
    const auto playlist = m_storage.currentPlaylist();
    // Each getter fetches currentPlaylist() again. The id is formatted without braces, and the
    // result is empty when no playlist is active.
    return playlist ? playlist->id.toString(QUuid::WithoutBraces) : QString();
}

QString StorageServiceFace::currentPlaylistName() const
{
    const auto playlist = m_storage.currentPlaylist();
    return playlist ? playlist->name : QString();
}

QString StorageServiceFace::currentPlaylistType() const
{
    const auto playlist = m_storage.currentPlaylist();
    // The type's raw text comes from toRaw; it is an empty string when no playlist is active.
    return playlist ? toRaw(playlist->playlistType) : QString();
}

int StorageServiceFace::favoritesVersion() const
{
    return m_storage.favoritesVersion();
}

int StorageServiceFace::historyVersion() const
{
    return m_storage.historyVersion();
}

int StorageServiceFace::categoriesVersion() const
{
    return m_storage.categoriesVersion();
}
