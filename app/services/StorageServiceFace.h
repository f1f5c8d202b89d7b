#pragma once

#include <QObject>
#include <QString>

class StorageService;

// What the views read of the state store: the active playlist and the
// version counters that tell a screen to load its favourites, history or
// categories again. Follows the store's change signals.
class StorageServiceFace : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool hasCurrentPlaylist READ hasCurrentPlaylist NOTIFY currentPlaylistChanged)
    Q_PROPERTY(QString currentPlaylistId READ currentPlaylistId NOTIFY currentPlaylistChanged)
    Q_PROPERTY(QString currentPlaylistName READ currentPlaylistName NOTIFY currentPlaylistChanged)
    // "xtreamCodes" or "m3u"; empty without an active playlist.
    Q_PROPERTY(QString currentPlaylistType READ currentPlaylistType NOTIFY currentPlaylistChanged)
    Q_PROPERTY(int favoritesVersion READ favoritesVersion NOTIFY favoritesVersionChanged)
    Q_PROPERTY(int historyVersion READ historyVersion NOTIFY historyVersionChanged)
    Q_PROPERTY(int categoriesVersion READ categoriesVersion NOTIFY categoriesVersionChanged)

public:
    explicit StorageServiceFace(StorageService &storage, QObject *parent = nullptr);

    bool hasCurrentPlaylist() const;
    QString currentPlaylistId() const;
    QString currentPlaylistName() const;
    QString currentPlaylistType() const;
    int favoritesVersion() const;
    int historyVersion() const;
    int categoriesVersion() const;

    StorageService &storage() const { return m_storage; }

signals:
    void currentPlaylistChanged();
    void favoritesVersionChanged();
    void historyVersionChanged();
    void categoriesVersionChanged();

private:
    StorageService &m_storage;
};
