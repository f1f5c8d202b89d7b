#pragma once

#include "PlaylistRefresher.h"

#include <QObject>

#include <qcoro/qcorotask.h>

class AutoRefreshManager;
class M3UParserService;
class StorageService;

// The program's catalogue download: an Xtream Codes account through the
// automatic-refresh manager (waiting for the refresh it is already running,
// if any), an M3U playlist by downloading and parsing its link. New data is
// in when the cache metadata was written again.
class CatalogueRefresher : public QObject, public PlaylistRefresher
{
    Q_OBJECT

public:
    CatalogueRefresher(StorageService &storage, AutoRefreshManager &manager, M3UParserService &m3u,
        QObject *parent = nullptr);
    // Over the shared store, manager and parser.
    explicit CatalogueRefresher(QObject *parent = nullptr);

    void refresh(const Playlist &playlist, std::function<void(bool stored)> done) override;

private:
    QCoro::Task<> run(Playlist playlist, std::function<void(bool)> done);
    QCoro::Task<bool> refreshAccount(Playlist playlist);
    QCoro::Task<bool> refreshM3U(Playlist playlist);

    StorageService &m_storage;
    AutoRefreshManager &m_manager;
    M3UParserService &m_m3u;
};
