/*
 * Refreshes the current Xtream playlist's live, movie and series catalogues in the background and
 * reports progress through isRefreshing and currentTask. refreshOnLaunchIfNeeded and refreshNow
 * take the current playlist and start performRefresh, a coroutine on the manager's thread. It
 * configures the API client, then runs up to three stages in order; each downloads items and
 * categories and saves them on a pool thread. stillTarget, fed by a currentPlaylistChanged watch,
 * stops later stages once the playlist or the client's credentials no longer match.
 */
#include "shared/providers/AutoRefreshManager.h"

#include "shared/persistence/StorageService.h"
#include "shared/providers/XtreamAPIService.h"
#include "shared/services/LocalizationManager.h"

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace {

// A pointer to an XtreamAPIService coroutine that lists one kind of item, so one stage body serves
// all three kinds.
template<typename Item> using ListRequest = QCoro::Task<QList<Item>> (XtreamAPIService::*)(std::stop_token);

template<typename Item>
using CatalogueSave
    = void (StorageService::*)(const QList<Item> &, const QList<Category> &, const Playlist &, bool);

} // namespace

AutoRefreshManager::AutoRefreshManager(
    StorageService &storage, XtreamAPIService &api, TextLookup text, QObject *parent)
    : QObject(parent)
    , m_storage(storage)
    , m_api(api)
    , m_text(std::move(text))
{ }

AutoRefreshManager &AutoRefreshManager::shared()
{
    static AutoRefreshManager *const instance = [] {
        auto *manager = new AutoRefreshManager(StorageService::shared(), XtreamAPIService::shared(),
            [](LocalizedKey key) { return LocalizationManager::shared().string(key); });
        // Moved to the application's thread so that its slots and the thread asserts refer to that
        // thread, even when shared() is first called elsewhere.
        if (QCoreApplication *app = QCoreApplication::instance(); app && manager->thread() != app->thread())
            manager->moveToThread(app->thread());
        return manager;
    }();
    return *instance;
}

void AutoRefreshManager::setRefreshing(bool value)
{
    // Signals only on a real change.
    if (m_isRefreshing == value)
        return;
    m_isRefreshing = value;
    emit isRefreshingChanged();
}

void AutoRefreshManager::setCurrentTask(const QString &text)
{
    if (m_currentTask == text)
        return;
    m_currentTask = text;
    emit currentTaskChanged();
}

void AutoRefreshManager::refreshOnLaunchIfNeeded()
{
    Q_ASSERT(QThread::currentThread() == thread());
    // Runs at most once per manager, even when a check below ends it early.
    if (m_hasRunOnLaunch)
        return;
    m_hasRunOnLaunch = true;
    const std::optional<Playlist> playlist = m_storage.getCurrentPlaylist();
    if (!playlist)
        return;
    // A manual interval stops only the launch refresh; refreshNow does not look at it.
    if (m_storage.loadSettings().autoRefreshInterval == AppSettings::AutoRefreshInterval::manual)
        return;
    if (!m_storage.shouldAutoRefresh(*playlist))
        return;
    // Runs by itself; the task is not kept.
    QCoro::Task<> refresh = performRefresh(*playlist);
    Q_UNUSED(refresh);
}

void AutoRefreshManager::refreshNow()
{
    Q_ASSERT(QThread::currentThread() == thread());
    const std::optional<Playlist> playlist = m_storage.getCurrentPlaylist();
    if (!playlist)
        return;
    QCoro::Task<> refresh = performRefresh(*playlist);
    Q_UNUSED(refresh);
}

bool AutoRefreshManager::stillTarget(const Playlist &playlist) const
{
    // Set by performRefresh's watch once the active playlist moved away, and not cleared until the
    // next refresh starts.
    if (m_targetLeft)
        return false;
    const std::optional<Playlist> active = m_storage.getCurrentPlaylist();
    if (!active || active->id != playlist.id
        || StorageService::storageScopeKey(*active) != StorageService::storageScopeKey(playlist))
        return false;
    // The requests read the client's credentials: if someone replaced them,
    // the answers may be another account's.
    const XtreamAPIService::Credentials credentials = m_api.credentials();
    return credentials.baseURL == playlist.serverURL && credentials.username == playlist.username
        && credentials.password == playlist.password;
}

QCoro::Task<> AutoRefreshManager::performRefresh(Playlist playlist)
{
    Q_ASSERT(QThread::currentThread() == thread());
    // A refresh asked for while one runs is dropped, not queued.
    if (m_isRefreshing)
        co_return;
    // M3U playlists return before the flag is set, so they emit no signals.
    if (playlist.playlistType == PlaylistType::m3u)
        co_return;
    setRefreshing(true);

    // The playlist this refresh saves into, by identity, scope and folder.
    m_targetLeft = false;
    const QString scope = StorageService::storageScopeKey(playlist);
    // The watch lives until the coroutine's end. Any change of id or scope marks the target left,
    // even if the user switches back later.
    const QMetaObject::Connection watch
        = connect(&m_storage, &StorageService::currentPlaylistChanged, this, [this, id = playlist.id, scope] {
              const std::optional<Playlist> active = m_storage.currentPlaylist();
              if (!active || active->id != id || StorageService::storageScopeKey(*active) != scope)
                  m_targetLeft = true;
          });

    // Points the shared client at this playlist's account; stillTarget compares against these same
    // credentials.
    m_api.configure(playlist.serverURL, playlist.username, playlist.password);

    // One stage: the items, then their categories, then the save; a failed
    // request ends the stage and the next one starts.
    auto stage = [this, &playlist]<typename Item>(LocalizedKey key, ListRequest<Item> items,
                     ListRequest<Category> categories, CatalogueSave<Item> save) -> QCoro::Task<> {
        setCurrentTask(m_text(key));
        // Checked before downloading, so a stage does not start for a playlist that was left.
        if (!stillTarget(playlist))
            co_return;
        try {
            // A default stop_token: nothing here can cancel these requests.
            QCoro::Task<QList<Item>> itemsRequest = (m_api.*items)(std::stop_token());
            const QList<Item> downloaded = co_await itemsRequest;
            QCoro::Task<QList<Category>> categoriesRequest = (m_api.*categories)(std::stop_token());
            const QList<Category> downloadedCategories = co_await categoriesRequest;
            // Checked again, since the user may have switched playlists during the downloads.
            if (!stillTarget(playlist))
                co_return; // dropped: not this playlist's to save any more
            // Everything the pool thread needs is captured by value or as a plain pointer, because
            // the save runs while this coroutine is suspended.
            StorageService *storage = &m_storage;
            QFuture<void> saving
                = QtConcurrent::run([storage, save, downloaded, downloadedCategories, playlist] {
                      (storage->*save)(downloaded, downloadedCategories, playlist, true);
                  });
            co_await saving;
        } catch (...) {
            // skipped: the cached catalogue of this kind stays as it was
        }
    };

    QCoro::Task<> live
        = stage.operator()<Channel>(LocalizedKey::refreshingChannels, &XtreamAPIService::fetchLiveStreams,
            &XtreamAPIService::fetchLiveCategories, &StorageService::saveLiveData);
    co_await live;
    // Movies and series start only while this playlist is still the target.
    if (stillTarget(playlist)) {
        QCoro::Task<> movies
            = stage.operator()<Movie>(LocalizedKey::refreshingMovies, &XtreamAPIService::fetchMovies,
                &XtreamAPIService::fetchMovieCategories, &StorageService::saveMovieData);
        co_await movies;
    }
    if (stillTarget(playlist)) {
        QCoro::Task<> series
            = stage.operator()<Series>(LocalizedKey::refreshingSeries, &XtreamAPIService::fetchSeries,
                &XtreamAPIService::fetchSeriesCategories, &StorageService::saveSeriesData);
        co_await series;
    }

    // Cleanup always runs, since stage errors never leave their stage.
    disconnect(watch);
    setCurrentTask(QString());
    setRefreshing(false);
    // Emitted even when stages were skipped or failed.
    emit refreshFinished();
}
