/*
 * Refreshes the current playlist's catalogue and reports through a callback whether new data was
 * stored. refresh starts a coroutine that picks a path by playlist type. An account waits on the
 * automatic-refresh manager, and success is judged by comparing the cache metadata before and
 * after. An M3U list is downloaded, parsed and then saved on a worker thread. The callback runs
 * only if the refresher still exists when the work ends.
 */
#include "CatalogueRefresher.h"

#include "shared/model/ZumliError.h"
#include "shared/persistence/StorageService.h"
#include "shared/providers/AutoRefreshManager.h"
#include "shared/providers/M3UParserService.h"

#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorosignal.h>

namespace {

// Whether the metadata was written since `before` was read.
bool rewritten(const std::optional<CacheMetadata> &before, const std::optional<CacheMetadata> &after)
{
    // Having no metadata afterwards means nothing was stored, while metadata appearing where there
    // was none counts as a write.
    if (!after)
        return false;
    if (!before)
        return true;
    // Any differing field counts as a write; a refresh that wrote back identical values, timestamp
    // included, reads as no change.
    return after->timestamp != before->timestamp || after->playlistId != before->playlistId
        || after->channelsCount != before->channelsCount || after->moviesCount != before->moviesCount
        || after->seriesCount != before->seriesCount;
}

} // namespace

CatalogueRefresher::CatalogueRefresher(
    StorageService &storage, AutoRefreshManager &manager, M3UParserService &m3u, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_manager(manager)
    , m_m3u(m3u)
{ }

CatalogueRefresher::CatalogueRefresher(QObject *parent)
    : CatalogueRefresher(
        StorageService::shared(), AutoRefreshManager::shared(), M3UParserService::shared(), parent)
{ }

void CatalogueRefresher::refresh(const Playlist &playlist, std::function<void(bool)> done)
{
    // Runs by itself; the task is not kept.
    QCoro::Task<> task = run(playlist, std::move(done));
    Q_UNUSED(task);
}

// Playlist and done are taken by value, so the coroutine keeps its own copies after refresh has
// returned.
QCoro::Task<> CatalogueRefresher::run(Playlist playlist, std::function<void(bool)> done)
{
    // If the refresher is destroyed while a step is awaited, done is never called.
    QPointer<CatalogueRefresher> self(this);
    bool stored = false;
    if (playlist.playlistType == PlaylistType::m3u) {
        QCoro::Task<bool> m3u = refreshM3U(playlist);
        stored = co_await m3u;
    } else {
        QCoro::Task<bool> account = refreshAccount(playlist);
        stored = co_await account;
    }
    if (self)
        done(stored);
}

QCoro::Task<bool> CatalogueRefresher::refreshAccount(Playlist playlist)
{
    // The metadata is read before the refresh so that the later comparison shows whether anything
    // was written meanwhile.
    const std::optional<CacheMetadata> before = m_storage.loadCacheMetadata();
    // When the manager is already refreshing, this waits for that refresh to end instead of
    // starting a second one; that refresh's writes then count as this one's.
    if (m_manager.isRefreshing()) {
        co_await qCoro(&m_manager, &AutoRefreshManager::refreshFinished);
    } else {
        QCoro::Task<> refresh = m_manager.performRefresh(playlist);
        co_await refresh;
    }
    co_return rewritten(before, m_storage.loadCacheMetadata());
}

QCoro::Task<bool> CatalogueRefresher::refreshM3U(Playlist playlist)
{
    // With a missing or empty link, nothing is fetched and false is reported.
    if (!playlist.m3uURL || playlist.m3uURL->isEmpty())
        co_return false;
    std::optional<M3UPlaylistData> data;
    try {
        QCoro::Task<M3UPlaylistData> parse = m_m3u.parsePlaylist(QUrl(*playlist.m3uURL));
        data = co_await parse;
    } catch (...) {
        co_return false; // the cached catalogue stays
    }
    // An empty parse is treated as a failure, so it never replaces the stored catalogue.
    if (!data || data->isEmpty())
        co_return false;
    // The lambda captures the store by pointer and copies of the data and playlist, so the worker
    // thread does not touch this coroutine's frame.
    StorageService *storage = &m_storage;
    QFuture<void> saving
        = QtConcurrent::run([storage, channels = data->channels, categories = data->channelCategories,
                                playlist] { storage->saveLiveData(channels, categories, playlist, true); });
    // The coroutine resumes only after the save has finished, so returning true means the data is
    // written.
    co_await saving;
    co_return true;
}
