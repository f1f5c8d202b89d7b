#pragma once

#include "shared/model/Playlist.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/Analytics.h"
#include "shared/services/AnalyticsEvent.h"
#include "shared/viewmodels/CatalogueProvider.h"
#include "shared/viewmodels/IndexFileWriter.h"
#include "shared/viewmodels/LibraryContext.h"
#include "shared/viewmodels/LibraryLoadStep.h"
#include "shared/viewmodels/LibraryTarget.h"
#include "shared/viewmodels/LibraryViewModelBase.h"
#include "shared/viewmodels/PagingCursor.h"
#include "shared/viewmodels/RecordListModel.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QPointer>
#include <QPromise>
#include <QSet>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>

// The engine the channel, film and series view models share: following the
// active playlist, the three load roads (index, catalogue files, download),
// the rebuild of the index after a download, the paged query with its
// generation guard, category previews and the newest entries.
//
// Paged mode keeps only the pages read so far (in `visibleModel()`); list
// mode, or a playlist without a cache folder, holds and publishes the whole
// catalogue through the kind's `applyList`. Index reads and writes,
// catalogue files and list preparation run off the main thread (through the
// context's runner); every result is published on the main thread, and only
// while it is still current:
// - a page belongs to a query generation (PagingCursor); a late page of an
//   older query is dropped;
// - a load belongs to a load generation and a target playlist; a load that
//   a newer load, a refresh or a playlist change overtook, or whose playlist
//   is no longer active, writes nothing more and publishes nothing.
//
// `Kind` is ChannelCatalogueKind, MovieCatalogueKind or SeriesCatalogueKind.
template<typename Kind> class LibraryCatalogueViewModel : public LibraryViewModelBase
{
public:
    using Record = typename Kind::Record;
    using Store = typename Kind::Store;
    using Sort = typename Kind::Sort;

    bool usesPagedIndex() const { return m_usePagedIndex; }
    LibraryListModel *visibleModel() { return &m_visible; }
    const QList<Record> &visibleItems() const { return m_visible.items(); }
    const QMap<QString, QList<Record>> &previews() const { return m_previews; }
    const QList<Record> &heroCandidates() const { return m_hero.items(); }
    LibraryListModel *heroModel() { return &m_hero; }
    const PagingCursor &cursor() const { return m_cursor; }
    std::optional<QString> currentCategoryId() const { return m_cursor.query().categoryId; }
    QString currentSearchText() const { return m_cursor.query().searchText; }
    Sort currentSort() const { return Sort(m_cursor.query().sort); }

    // Makes category, trimmed text and sort the current query and reads its
    // first page (paged mode). The same query does nothing, except where the
    // kind reads an empty list again.
    void applyQuery(const std::optional<QString> &categoryId, const QString &searchText, Sort sort)
    {
        if (!m_usePagedIndex)
            return;
        const bool same = !m_cursor.setQuery(categoryId, searchText, int(sort));
        if (same && !(rereadsEqualQueryWhenEmpty() && m_visible.items().isEmpty()))
            return;
        m_nextPageInFlight = false;
        setLoadingNextPage(false);
        m_visible.reset({});
        setTotalCount(0);
        loadPage(true);
    }

    // The query as a view gives it: an empty category id for all, the sort
    // as the index of its case (out of range: the nearest case).
    void applyViewQuery(const QString &categoryId, const QString &searchText, int sort)
    {
        applyQuery(optionalText(categoryId), searchText, Sort(std::clamp(sort, 0, Kind::sortCount - 1)));
    }
    // A row came on screen (an empty id: read the next page at once).
    void loadMoreForRow(const QString &id) { loadMoreIfNeeded(optionalText(id)); }

    // An empty text as none.
    static std::optional<QString> optionalText(const QString &text)
    {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }

    // Reads the first page (`reset`) or the next page of the current query
    // from the index; nothing in list mode, without a cache folder or while
    // the index has no rows.
    void loadPage(bool reset)
    {
        if (!m_usePagedIndex)
            return;
        const std::optional<QString> directory = m_context.storage->cacheDirectory();
        if (!directory)
            return;
        const QString file = QDir(*directory).filePath(Kind::indexFileName());
        if (!reset) {
            m_nextPageInFlight = true;
            ++m_nextPageSerial;
        }
        QCoro::Task<> read
            = readPage(file, reset ? m_cursor.firstPage() : m_cursor.nextPage(), m_nextPageSerial);
        Q_UNUSED(read);
    }

    // Reads the next page when the record with `id` is among the last rows
    // shown (none: at once).
    void loadMoreIfNeeded(const std::optional<QString> &id)
    {
        if (!m_usePagedIndex || isLoading() || isLoadingNextPage() || m_nextPageInFlight
            || !m_cursor.canLoadMore())
            return;
        if (id && !m_cursor.isNearEnd(m_visible.items(), *id))
            return;
        loadPage(false);
    }

    // Reads the first `limit` records of a category once (index in paged
    // mode, the list held in memory otherwise).
    void loadCategoryPreview(const QString &categoryId, int limit)
    {
        if (categoryId.isEmpty() || m_previews.contains(categoryId)
            || m_loadingPreviewIds.contains(categoryId))
            return;
        m_loadingPreviewIds.insert(categoryId);
        const std::optional<QString> directory
            = m_usePagedIndex ? m_context.storage->cacheDirectory() : std::nullopt;
        if (!directory) {
            QList<Record> rows = listPreview(categoryId);
            if (rows.size() > limit)
                rows.resize(std::max(0, limit));
            storePreview(categoryId, std::move(rows));
            return;
        }
        QCoro::Task<> read = readPreview(QDir(*directory).filePath(Kind::indexFileName()), categoryId, limit);
        Q_UNUSED(read);
    }

    // The newest 50 entries of the whole index, read once per playlist.
    void loadHeroCandidates()
    {
        if (!m_usePagedIndex || !m_hero.items().isEmpty())
            return;
        const std::optional<QString> directory = m_context.storage->cacheDirectory();
        if (!directory)
            return;
        QCoro::Task<> read = readHero(QDir(*directory).filePath(Kind::indexFileName()));
        Q_UNUSED(read);
    }

    // Publishes a failure: the text, not loading, no next page, no status.
    void handleLoadError(const QString &message)
    {
        setErrorMessage(message);
        setLoading(false);
        setLoadingNextPage(false);
        setLoadingStatus(QString());
    }

protected:
    LibraryCatalogueViewModel(
        LibraryContext context, bool usePagedIndex, std::optional<QString> initialCategory, QObject *parent)
        : LibraryViewModelBase(parent)
        , m_context(std::move(context))
        , m_usePagedIndex(usePagedIndex)
        , m_cursor(Kind::pageSize, Kind::nearEndWindow, std::move(initialCategory), int(Kind::defaultSort))
    {
        m_lastDeliveredId = activePlaylistId();
        m_loadedPlaylistId = m_lastDeliveredId;
        QObject::connect(
            m_context.storage, &StorageService::currentPlaylistChanged, this,
            [this] { deliverPlaylistId(activePlaylistId()); }, Qt::QueuedConnection);
    }

    struct FirstPage
    {
        QList<Record> page;
        qint64 total = 0;
        QHash<QString, qint64> counts;
        QList<Category> categories;
    };

    // ---- what the kinds add ----
    // List-mode publication of a whole catalogue.
    virtual void applyList(typename Kind::ListCatalogue list, QList<Category> categories, bool fromCache) = 0;
    // Empties the whole-catalogue state (every first page does).
    virtual void clearListState() = 0;
    // The list-mode preview rows of a category, in catalogue order.
    virtual QList<Record> listPreview(const QString &categoryId) const = 0;
    // After a first page was published.
    virtual void firstPagePublished() { }
    // After a download arrived, before it is indexed or published.
    virtual void downloadArrived(const QList<Record> &, const QList<Category> &) { }
    // Whether the same query over an empty list reads again.
    virtual bool rereadsEqualQueryWhenEmpty() const { return false; }
    // The active playlist changed to another one (or none).
    virtual void resetForPlaylistChange() = 0;

    // ---- shared state changes ----
    void setVisible(QList<Record> rows) { m_visible.reset(std::move(rows)); }
    void clearPreviews()
    {
        if (m_previews.isEmpty())
            return;
        m_previews.clear();
        emit previewsChanged();
    }
    void clearPreviewLoads() { m_loadingPreviewIds.clear(); }
    void clearHero()
    {
        if (m_hero.items().isEmpty())
            return;
        m_hero.reset({});
        emit heroCandidatesChanged();
    }
    // Makes every page, preview and load in flight stale (a new playlist).
    void invalidateWork()
    {
        m_cursor.invalidate();
        ++m_loadGeneration;
        ++m_playlistEpoch;
        m_nextPageInFlight = false;
    }
    void status(LibraryLoadStep step, qint64 count = 0)
    {
        if (const std::optional<QString> text = Kind::status(step, count, m_context.currentLanguage()))
            setLoadingStatus(*text);
    }
    LibraryContext &context() { return m_context; }
    // Changes with every playlist change; work started under an older value
    // belongs to the previous playlist.
    quint64 playlistEpoch() const { return m_playlistEpoch; }
    const LibraryContext &context() const { return m_context; }

    // Starts the load of the active playlist: index, files, then download.
    void startLoad()
    {
        const std::optional<LibraryTarget> target = LibraryTarget::capture(*m_context.storage);
        if (!target) {
            setLoading(false);
            return;
        }
        setLoading(true);
        status(LibraryLoadStep::checkingCache);
        QCoro::Task<> load = runLoad(*target, ++m_loadGeneration);
        Q_UNUSED(load);
    }

    // Downloads the active playlist's catalogue again, whatever is cached.
    // False without an active playlist (then not loading).
    bool startDownload()
    {
        const std::optional<LibraryTarget> target = LibraryTarget::capture(*m_context.storage);
        if (!target) {
            setLoading(false);
            return false;
        }
        QCoro::Task<> download = runDownload(*target, ++m_loadGeneration);
        Q_UNUSED(download);
        return true;
    }

    // Downloads again while what is shown stays until the download
    // publishes; without an active playlist only ends the loading state.
    void refreshKeepingShown()
    {
        if (!m_context.storage->getCurrentPlaylist()) {
            setLoading(false);
            return;
        }
        setLoading(true);
        setLoadingFromCache(false);
        startDownload();
    }

    // The first-page publication.
    void publishFirstPage(FirstPage first, bool fromCache)
    {
        clearListState();
        const qint64 rows = first.page.size();
        m_visible.reset(std::move(first.page));
        // The query's further pages land in room made now, not by growing
        // the list while the user scrolls.
        m_visible.reserve(first.total);
        setCategories(std::move(first.categories));
        setCountByCategory(std::move(first.counts));
        setTotalCount(first.total);
        m_cursor.firstPageShown(rows, first.total);
        m_nextPageInFlight = false;
        // The paging state is final before the load's end is told: a page
        // asked for on that news stays in flight.
        setLoadingNextPage(false);
        setLoading(false);
        setLoadingFromCache(fromCache);
        setErrorMessage(std::nullopt);
        setLoadingStatus(QString());
        if (m_cursor.takeSearchLog() && m_context.analytics)
            m_context.analytics->track(AnalyticsEvent::searchUsed(first.total));
        firstPagePublished();
    }

    // A further page of the current query.
    void appendPage(const QList<Record> &page)
    {
        // The offset moves on before the rows are told: a page asked for
        // on their news starts after them.
        m_cursor.pageAppended(page.size(), totalCount());
        m_visible.append(page);
        setLoadingNextPage(false);
    }

    // A download that failed: the text, not loading, no status; the lists
    // and the next-page flag stay.
    void downloadFailed(const QString &message)
    {
        setErrorMessage(message);
        setLoading(false);
        setLoadingStatus(QString());
    }

private:
    std::optional<QUuid> activePlaylistId() const
    {
        const std::optional<Playlist> playlist = m_context.storage->currentPlaylist();
        return playlist ? std::optional<QUuid>(playlist->id) : std::nullopt;
    }

    // The playlist subscription: the first id only records, a later other
    // id (or none) resets and loads again, a repeated id does nothing.
    void deliverPlaylistId(const std::optional<QUuid> &id)
    {
        if (id == m_lastDeliveredId)
            return;
        m_lastDeliveredId = id;
        if (!m_loadedPlaylistId) {
            m_loadedPlaylistId = id;
            return;
        }
        if (id == m_loadedPlaylistId)
            return;
        m_loadedPlaylistId = id;
        invalidateWork();
        resetForPlaylistChange();
    }

    // Whether a load may still publish; a load whose playlist is no longer
    // active while nothing newer took over ends its loading state.
    bool loadIsCurrent(const QPointer<QObject> &self, quint64 generation, const LibraryTarget &target)
    {
        if (!self || generation != m_loadGeneration)
            return false;
        if (!target.isActive(*m_context.storage)) {
            setLoading(false);
            setLoadingStatus(QString());
            return false;
        }
        return true;
    }

    // The parts of a first page as the jobs that read them side by side
    // deliver them; the last job to finish hands the whole to the main
    // thread, so a first page costs one wake-up there.
    struct FirstPageGather
    {
        std::mutex mutex;
        int left = 0;
        bool hasRows = true;
        FirstPage first;
        std::exception_ptr failure;
        QPromise<std::optional<FirstPage>> promise;

        // Runs one part; the last part to end publishes the outcome.
        void part(const std::function<void(FirstPage &)> &read)
        {
            FirstPage piece;
            std::exception_ptr error;
            try {
                read(piece);
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(mutex);
            mergePart(std::move(piece), error);
            if (--left > 0)
                return;
            if (failure && hasRows)
                promise.setException(failure);
            else
                promise.addResult(hasRows ? std::optional<FirstPage>(std::move(first)) : std::nullopt);
            promise.finish();
        }

        void mergePart(FirstPage piece, const std::exception_ptr &error)
        {
            if (error && !failure)
                failure = error;
            if (!piece.page.isEmpty())
                first.page = std::move(piece.page);
            if (piece.total)
                first.total = piece.total;
            if (!piece.counts.isEmpty())
                first.counts = std::move(piece.counts);
            if (!piece.categories.isEmpty())
                first.categories = std::move(piece.categories);
        }
    };

    // The first page of a query, its total, its counts per category and the
    // categories (the given ones, else those of the catalogue files), read
    // at the same time in four jobs, each on its own connection. With
    // `checkRows`, none when the index has no rows (or cannot say). Throws
    // what a read throws.
    QCoro::Task<std::optional<FirstPage>> readFirstPage(
        QString file, PagingCursor::Query query, std::optional<QList<Category>> categories, bool checkRows)
    {
        const auto priority = BackgroundRunner::Priority::userInitiated;
        StorageService *storage = m_context.storage;
        auto gather = std::make_shared<FirstPageGather>();
        gather->left = checkRows ? 5 : 4;
        gather->promise.start();
        QFuture<std::optional<FirstPage>> done = gather->promise.future();
        if (checkRows) {
            m_context.runner.post(
                [gather, file] {
                    gather->part([&](FirstPage &) {
                        bool rows = false;
                        try {
                            rows = Store(file).hasData();
                        } catch (...) {
                            // an index that cannot be read has no rows to page
                        }
                        std::lock_guard lock(gather->mutex);
                        gather->hasRows = rows;
                    });
                },
                priority);
        }
        m_context.runner.post(
            [gather, file, query] {
                gather->part([&](FirstPage &piece) {
                    piece.page = Store(file).fetchPage(
                        query.categoryId, query.searchText, Sort(query.sort), Kind::pageSize, 0);
                });
            },
            priority);
        m_context.runner.post(
            [gather, file, query] {
                gather->part([&](FirstPage &piece) {
                    piece.total = Store(file).count(query.categoryId, query.searchText);
                });
            },
            priority);
        m_context.runner.post(
            [gather, file, query] {
                gather->part(
                    [&](FirstPage &piece) { piece.counts = Store(file).categoryCounts(query.searchText); });
            },
            priority);
        m_context.runner.post(
            [gather, storage, categories] {
                gather->part([&](FirstPage &piece) {
                    try {
                        piece.categories = categories
                            ? *categories
                            : Kind::loadCachedCategories(*storage).value_or(QList<Category>());
                    } catch (...) {
                        // no categories file: none shown
                    }
                });
            },
            priority);
        std::optional<FirstPage> first = co_await done;
        co_return first;
    }

    // Writes the index with `replaceWith` (when given), then reads and
    // publishes the first page of the current query for a load; read again
    // for the newer query when the user changed it meanwhile. Throws what
    // the index throws; false when the load was overtaken.
    QCoro::Task<bool> publishLoadFirstPage(QString file, std::optional<QList<Category>> categories,
        std::optional<QList<Record>> replaceWith, bool fromCache, quint64 generation, LibraryTarget target)
    {
        QPointer<QObject> self(this);
        if (replaceWith) {
            QCoro::Task<bool> write = m_context.runner.run(BackgroundRunner::Priority::userInitiated,
                [file, records = std::exchange(replaceWith, std::nullopt)]() mutable {
                    IndexFileWriter::replaceAll<Store>(file, *records);
                    records.reset(); // a whole catalogue is freed here, not on the main thread
                });
            co_await write;
            if (!loadIsCurrent(self, generation, target))
                co_return false;
        }
        for (;;) {
            const PagingCursor::Ticket ticket = m_cursor.firstPage();
            QCoro::Task<std::optional<FirstPage>> read = readFirstPage(file, ticket.query, categories, false);
            std::optional<FirstPage> first = co_await read;
            if (!loadIsCurrent(self, generation, target))
                co_return false;
            if (m_cursor.isCurrent(ticket)) {
                publishFirstPage(std::move(*first), fromCache);
                co_return true;
            }
        }
    }

    QCoro::Task<> runLoad(LibraryTarget target, quint64 generation)
    {
        QPointer<QObject> self(this);
        const std::optional<QString> file
            = m_usePagedIndex ? target.indexFile(Kind::indexFileName()) : std::nullopt;
        if (file) {
            QCoro::Task<bool> probe
                = m_context.runner.run(BackgroundRunner::Priority::userInitiated, [path = *file] {
                      try {
                          return Store(path).hasData();
                      } catch (...) {
                          return false;
                      }
                  });
            const bool hasRows = co_await probe;
            if (!loadIsCurrent(self, generation, target))
                co_return;
            if (hasRows) {
                status(LibraryLoadStep::readingIndex);
                bool failed = false;
                try {
                    QCoro::Task<bool> publish
                        = publishLoadFirstPage(*file, std::nullopt, std::nullopt, true, generation, target);
                    co_await publish;
                    co_return;
                } catch (...) {
                    failed = true; // the files and then the provider are tried
                }
                if (failed && !loadIsCurrent(self, generation, target))
                    co_return;
                status(LibraryLoadStep::refreshingIndex);
            }
        }

        StorageService *storage = m_context.storage;
        QCoro::Task<std::optional<typename Kind::Cached>> reading = m_context.runner.run(
            BackgroundRunner::Priority::userInitiated, [storage] { return Kind::loadCached(*storage); });
        std::optional<typename Kind::Cached> cached = co_await reading;
        if (!loadIsCurrent(self, generation, target))
            co_return;
        if (!cached) {
            QCoro::Task<> download = runDownload(target, generation);
            co_await download;
            co_return;
        }
        status(LibraryLoadStep::preparing, cached->items.size());
        if (file) {
            std::exception_ptr failure;
            try {
                QCoro::Task<bool> written = writeIndexAndPublish(
                    *file, std::move(cached->items), std::move(cached->categories), true, generation, target);
                co_await written;
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure && loadIsCurrent(self, generation, target))
                handleLoadError(describe(failure, Kind::errorContext, m_context.currentLanguage()));
            co_return;
        }
        QCoro::Task<> publish = prepareAndApplyList(
            std::move(cached->items), std::move(cached->categories), true, generation, target);
        co_await publish;
    }

    // Writes the index with `items` and publishes its first page. Throws
    // what the index throws; false when the load was overtaken.
    QCoro::Task<bool> writeIndexAndPublish(QString file, QList<Record> items, QList<Category> categories,
        bool fromCache, quint64 generation, LibraryTarget target)
    {
        status(LibraryLoadStep::buildingIndex, items.size());
        QCoro::Task<bool> publish = publishLoadFirstPage(std::move(file), std::move(categories),
            Kind::forIndex(std::move(items)), fromCache, generation, std::move(target));
        co_return co_await publish;
    }

    QCoro::Task<> prepareAndApplyList(QList<Record> items, QList<Category> categories, bool fromCache,
        quint64 generation, LibraryTarget target)
    {
        QPointer<QObject> self(this);
        QCoro::Task<typename Kind::ListCatalogue> preparing
            = m_context.runner.run(BackgroundRunner::Priority::userInitiated,
                [items = std::move(items)]() mutable { return Kind::prepareList(std::move(items)); });
        typename Kind::ListCatalogue list = co_await preparing;
        if (!loadIsCurrent(self, generation, target))
            co_return;
        applyList(std::move(list), std::move(categories), fromCache);
    }

    // The provider download of the target playlist; an M3U playlist goes
    // through its parser, every other one through the Xtream Codes client
    // (items and categories at once).
    QCoro::Task<> runDownload(LibraryTarget target, quint64 generation)
    {
        QPointer<QObject> self(this);
        setLoading(true);
        QList<Record> items;
        QList<Category> categories;
        std::optional<M3UPlaylistData> m3u;
        std::exception_ptr failure;

        if (target.playlist.playlistType == PlaylistType::m3u) {
            const QUrl url
                = target.playlist.m3uURL ? QUrl(*target.playlist.m3uURL, QUrl::StrictMode) : QUrl();
            if (!url.isValid() || url.scheme().isEmpty()) {
                downloadFailed(QStringLiteral("Invalid M3U URL"));
                co_return;
            }
            status(LibraryLoadStep::downloadingM3U);
            try {
                QCoro::Task<M3UPlaylistData> parse = m_context.provider->parsePlaylist(url);
                m3u = co_await parse;
            } catch (...) {
                failure = std::current_exception();
            }
            if (m3u && self) {
                // The records are made off the main thread.
                QCoro::Task<QList<Record>> made = m_context.runner.run(
                    BackgroundRunner::Priority::userInitiated, [parsed = &*m3u] { return Kind::m3uItems(*parsed); });
                items = co_await made;
                categories = Kind::m3uCategories(*m3u);
            }
        } else {
            m_context.provider->useCredentials(target.playlist);
            status(LibraryLoadStep::downloading);
            std::stop_source stop;
            QCoro::Task<QList<Record>> itemsRequest = Kind::fetchItems(*m_context.provider, stop.get_token());
            QCoro::Task<QList<Category>> categoriesRequest
                = Kind::fetchCategories(*m_context.provider, stop.get_token());
            try {
                items = co_await itemsRequest;
            } catch (...) {
                failure = std::current_exception();
                stop.request_stop();
            }
            try {
                categories = co_await categoriesRequest;
            } catch (...) {
                if (!failure)
                    failure = std::current_exception();
            }
        }

        if (!loadIsCurrent(self, generation, target)) {
            // Another playlist (or load) took over: nothing is written. A
            // view model that is gone has no runner left to free them on.
            if (self) {
                m_context.runner.release(std::move(items));
                m_context.runner.release(std::move(m3u));
            }
            co_return;
        }
        if (failure) {
            downloadFailed(describe(failure, Kind::errorContext, m_context.currentLanguage()));
            co_return;
        }
        status(LibraryLoadStep::processing, items.size());
        downloadArrived(items, categories);

        const std::optional<QString> file
            = m_usePagedIndex ? target.indexFile(Kind::indexFileName()) : std::nullopt;
        bool published = false;
        if (file) {
            try {
                QCoro::Task<bool> written
                    = writeIndexAndPublish(*file, items, categories, false, generation, target);
                published = co_await written;
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                if (loadIsCurrent(self, generation, target))
                    downloadFailed(describe(failure, Kind::errorContext, m_context.currentLanguage()));
                m_context.runner.release(std::move(items));
                m_context.runner.release(std::move(m3u));
                co_return;
            }
        } else {
            QCoro::Task<> publish = prepareAndApplyList(items, categories, false, generation, target);
            co_await publish;
            published = self && generation == m_loadGeneration && target.isActive(*m_context.storage);
        }
        if (!published) {
            m_context.runner.release(std::move(items));
            m_context.runner.release(std::move(m3u));
            co_return;
        }
        // The index is built already in paged mode; the files follow.
        const bool rebuildOwnIndex = !file;
        StorageService *storage = m_context.storage;
        const Playlist playlist = target.playlist;
        m_context.runner.post(
            [storage, m3u = std::move(m3u), items = std::move(items), categories, playlist,
                rebuildOwnIndex]() mutable {
                if (m3u)
                    Kind::saveM3U(*storage, *m3u, playlist, rebuildOwnIndex);
                else
                    Kind::save(*storage, items, categories, playlist, rebuildOwnIndex);
                m3u.reset(); // the catalogue is freed here, off the main thread
                items = {};
            },
            BackgroundRunner::Priority::utility);
    }

    // A page read: for a first page the rows check, the page, its total,
    // counts and categories side by side; for a next page the page. The loading flags show at
    // once and go back to what they were when the index turns out empty.
    // `serial` tells next-page reads apart: only the newest one asked for
    // owns the paging flags.
    QCoro::Task<> readPage(QString file, PagingCursor::Ticket ticket, quint64 serial)
    {
        QPointer<QObject> self(this);
        const bool wasLoading = isLoading();
        const QString previousStatus = loadingStatus();
        if (ticket.reset) {
            setLoading(true);
            status(LibraryLoadStep::readingIndex);
        } else {
            setLoadingNextPage(true);
        }

        std::optional<FirstPage> first;
        std::optional<QList<Record>> page;
        std::exception_ptr failure;
        try {
            if (ticket.reset) {
                QCoro::Task<std::optional<FirstPage>> reading
                    = readFirstPage(file, ticket.query, std::nullopt, true);
                first = co_await reading;
            } else {
                // A next page follows a shown first page, so the index had
                // rows; one that lost them since gives an empty page, which
                // ends the paging.
                QCoro::Task<std::optional<QList<Record>>> reading
                    = m_context.runner.run(BackgroundRunner::Priority::userInitiated,
                        [file, ticket]() -> std::optional<QList<Record>> {
                            return Store(file).fetchPage(ticket.query.categoryId, ticket.query.searchText,
                                Sort(ticket.query.sort), Kind::pageSize, ticket.offset);
                        });
                page = co_await reading;
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return;
        // A next page overtaken by a newer first page and a page asked for
        // after it: that later read is in flight and ends the paging state.
        if (!ticket.reset && serial != m_nextPageSerial)
            co_return;
        if (!ticket.reset)
            m_nextPageInFlight = false;
        if (!m_cursor.isCurrent(ticket)) {
            if (!ticket.reset)
                setLoadingNextPage(false);
            co_return; // an older query's answer
        }
        if (failure) {
            handleLoadError(describe(failure, Kind::errorContext, m_context.currentLanguage()));
        } else if (first) {
            publishFirstPage(std::move(*first), true);
        } else if (page) {
            appendPage(*page);
        } else if (ticket.reset) {
            setLoading(wasLoading); // no rows: nothing to show
            setLoadingStatus(previousStatus);
        } else {
            setLoadingNextPage(false);
        }
    }

    QCoro::Task<> readPreview(QString file, QString categoryId, int limit)
    {
        QPointer<QObject> self(this);
        const quint64 epoch = m_playlistEpoch;
        QCoro::Task<QList<Record>> read
            = m_context.runner.run(BackgroundRunner::Priority::utility, [file, categoryId, limit] {
                  try {
                      return Store(file).fetchPage(categoryId, QString(), Kind::defaultSort, limit, 0);
                  } catch (...) {
                      return QList<Record>();
                  }
              });
        QList<Record> rows = co_await read;
        if (!self)
            co_return;
        if (epoch != m_playlistEpoch) {
            m_loadingPreviewIds.remove(categoryId); // read for the previous playlist
            co_return;
        }
        storePreview(categoryId, std::move(rows));
    }

    void storePreview(const QString &categoryId, QList<Record> rows)
    {
        m_previews.insert(categoryId, std::move(rows));
        m_loadingPreviewIds.remove(categoryId);
        emit previewsChanged();
    }

    QCoro::Task<> readHero(QString file)
    {
        QPointer<QObject> self(this);
        const quint64 epoch = m_playlistEpoch;
        QCoro::Task<QList<Record>> read = m_context.runner.run(BackgroundRunner::Priority::utility, [file] {
            try {
                return Store(file).fetchPage(std::nullopt, QString(), Sort::newest, 50, 0);
            } catch (...) {
                return QList<Record>();
            }
        });
        QList<Record> rows = co_await read;
        if (!self || epoch != m_playlistEpoch)
            co_return;
        m_hero.reset(std::move(rows));
        emit heroCandidatesChanged();
    }

    LibraryContext m_context;
    const bool m_usePagedIndex;
    PagingCursor m_cursor;
    RecordListModel<Record> m_visible;
    QMap<QString, QList<Record>> m_previews;
    QSet<QString> m_loadingPreviewIds;
    RecordListModel<Record> m_hero;
    std::optional<QUuid> m_loadedPlaylistId;
    std::optional<QUuid> m_lastDeliveredId;
    quint64 m_loadGeneration = 0;
    quint64 m_playlistEpoch = 0;
    bool m_nextPageInFlight = false;
    quint64 m_nextPageSerial = 0;
};
