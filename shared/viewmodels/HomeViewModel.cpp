#include "shared/viewmodels/HomeViewModel.h"

#include "shared/persistence/StorageService.h"
#include "shared/services/CountText.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/CatalogueProvider.h"
#include "shared/viewmodels/ChannelCatalogueKind.h"
#include "shared/viewmodels/IndexFileWriter.h"
#include "shared/viewmodels/LibraryViewModelBase.h"
#include "shared/viewmodels/MovieCatalogueKind.h"
#include "shared/viewmodels/SeriesCatalogueKind.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <qcoro/qcorotimer.h>

#include <exception>
#include <functional>
#include <stop_token>

namespace {

QCoro::Task<> timerSleep(std::chrono::milliseconds duration)
{
    co_await QCoro::sleepFor(duration);
}

// One kind of the staged download: its items and categories, or the
// failure that stopped it.
template<typename Item> struct KindDownload
{
    std::optional<QList<Item>> items;
    std::optional<QList<Category>> categories;
    std::exception_ptr failure;

    bool whole() const { return items && categories; }
};

// Stores a kind that arrived whole: its files and metadata through the
// store and, at the same time, its index in the playlist's folder, both on
// the pool. False when the playlist is no longer the active one (then
// nothing is written). The lists are moved into the jobs and freed there,
// off the main thread.
template<typename Kind>
QCoro::Task<bool> storeKind(const BackgroundRunner &runner, StorageService *storage,
    QList<typename Kind::Record> items, QList<Category> categories, LibraryTarget target)
{
    const std::optional<QString> file = target.indexFile(Kind::indexFileName());
    QCoro::Task<bool> files = runner.run(BackgroundRunner::Priority::utility,
        [storage, items, categories, target, rebuildIndex = !file]() mutable {
            if (!target.isActive(*storage))
                return false;
            Kind::save(*storage, items, categories, target.playlist, rebuildIndex);
            items = {};
            return true;
        });
    QCoro::Task<bool> index = runner.run(
        BackgroundRunner::Priority::utility, [storage, items = std::move(items), file, target]() mutable {
            if (!file || !target.isActive(*storage))
                return false;
            try {
                IndexFileWriter::replaceAll<typename Kind::Store>(
                    *file, Kind::forIndex(std::exchange(items, {})));
            } catch (const std::exception &error) {
                // The library screens rebuild it from the saved files.
                qWarning().noquote() << "[Home] index" << *file << "not written:" << error.what();
            }
            return true;
        });
    const bool written = co_await files;
    co_await index;
    co_return written;
}

template<typename Kind>
QCoro::Task<bool> storeKind(const BackgroundRunner &runner, StorageService *storage,
    KindDownload<typename Kind::Record> download, LibraryTarget target)
{
    if (!download.whole())
        return runner.run(
            BackgroundRunner::Priority::utility, [storage, target, download = std::move(download)]() mutable {
                download = {};
                return target.isActive(*storage);
            });
    return storeKind<Kind>(
        runner, storage, std::move(*download.items), std::move(*download.categories), std::move(target));
}

template<typename Item>
QCoro::Task<KindDownload<Item>> downloadKind(
    QCoro::Task<QList<Item>> itemsRequest, QCoro::Task<QList<Category>> categoriesRequest)
{
    KindDownload<Item> result;
    try {
        result.items = co_await itemsRequest;
    } catch (...) {
        result.failure = std::current_exception();
    }
    try {
        result.categories = co_await categoriesRequest;
    } catch (...) {
        if (!result.failure)
            result.failure = std::current_exception();
    }
    co_return std::move(result);
}

// A kind whose download has ended: how many items arrived (none when the
// list failed), the failure that stopped it, and the store that began the
// moment it arrived (none when the load was no longer wanted then).
struct KindArrival
{
    std::optional<qint64> count;
    std::exception_ptr failure;
    std::optional<QCoro::Task<bool>> stored;
};

// Waits for one kind's download and, while the load is still `wanted`,
// starts storing it at once: a kind that arrives early is saved and indexed
// while the others are still on their way or being decoded, whatever the
// order in which the stages are shown.
template<typename Kind>
QCoro::Task<KindArrival> arriveAndStore(BackgroundRunner runner, StorageService *storage,
    QCoro::Task<KindDownload<typename Kind::Record>> download, LibraryTarget target,
    std::function<bool()> wanted)
{
    KindDownload<typename Kind::Record> arrived = co_await download;
    KindArrival arrival;
    arrival.failure = arrived.failure;
    if (arrived.items)
        arrival.count = arrived.items->size();
    if (!wanted()) {
        runner.release(std::move(arrived));
        co_return arrival;
    }
    arrival.stored = storeKind<Kind>(runner, storage, std::move(arrived), std::move(target));
    co_return arrival;
}

} // namespace

HomeViewModel::HomeViewModel(QObject *parent)
    : HomeViewModel(LibraryContext::shared(), {}, {}, parent)
{ }

HomeViewModel::HomeViewModel(
    LibraryContext context, Sleeper sleeper, LanguageSource language, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_sleeper(sleeper ? std::move(sleeper) : Sleeper(timerSleep))
    , m_language(language ? std::move(language)
                          : LanguageSource([] { return LocalizationManager::shared().currentLanguage(); }))
{
    if (m_context.storage) {
        connect(m_context.storage, &StorageService::historyVersionChanged, this, [this] {
            if (!m_recentPending || !m_context.storage->isPersonalDataLoaded())
                return;
            m_recentPending = false;
            m_recentItems = m_context.storage->getWatchHistory();
            emit recentItemsChanged();
        });
    }
}

QString HomeViewModel::loadingMessage() const
{
    if (m_loadingMessageOverride)
        return *m_loadingMessageOverride;
    return stageText(m_loadingStage, m_language());
}

QString HomeViewModel::summaryText(qint64 channels, qint64 movies, qint64 series, AppLanguage language)
{
    return CountText::counted(channels, LocalizedKey::channelCount, language) + QStringLiteral(", ")
        + CountText::counted(movies, LocalizedKey::movieUnit, language) + QStringLiteral(", ")
        + CountText::counted(series, LocalizedKey::seriesUnit, language) + u' '
        + LocalizationManager::text(LocalizedKey::foundWord, language);
}

QString HomeViewModel::classifyingText(qint64 entries, AppLanguage language)
{
    return LocalizationManager::text(LocalizedKey::classifyingWord, language) + QStringLiteral(" (")
        + QString::number(entries) + u' ' + LocalizationManager::text(LocalizedKey::entriesUnit, language)
        + QStringLiteral(")...");
}

QString HomeViewModel::m3uDownloadText(AppLanguage language)
{
    return LocalizationManager::text(LocalizedKey::downloadingM3U, language);
}

std::optional<LibraryTarget> HomeViewModel::beginLoad()
{
    ++m_generation;
    // The loading view is made when loading starts and draws what it reads
    // then: the bar, stage and message of this load, not the last one's.
    setProgress(0);
    setStage(HomeLoadingStage::connecting);
    setOverride(std::nullopt);
    setError(std::nullopt);
    setLoading(true);
    // A long stored history is decoded off the main thread at start-up.
    m_recentPending = !m_context.storage->isPersonalDataLoaded();
    if (m_recentPending) {
        m_context.storage->loadPersonalDataInBackground();
        m_recentItems.clear();
    } else {
        m_recentItems = m_context.storage->getWatchHistory();
    }
    emit recentItemsChanged();
    m_playlist = m_context.storage->getCurrentPlaylist();
    emit playlistChanged();
    if (!m_playlist) {
        endLoad();
        return std::nullopt;
    }
    return LibraryTarget::capture(*m_context.storage);
}

void HomeViewModel::loadData()
{
    const std::optional<LibraryTarget> target = beginLoad();
    if (!target)
        return;
    if (target->playlist.playlistType == PlaylistType::m3u) {
        loadPlaylistContent(*target, false);
        return;
    }
    m_context.provider->useCredentials(target->playlist);
    // A cache that holds nothing at all is what a failed load left (or a
    // save of one kind before the others): it is downloaded again, never
    // shown as a catalogue synced just now.
    const std::optional<StorageService::CacheSummary> summary = m_context.storage->cacheSummary();
    const bool holdsSomething
        = summary && (summary->channels > 0 || summary->movies > 0 || summary->series > 0);
    if (holdsSomething && m_context.storage->isCacheValid(target->playlist)) {
        setCounts(summary->channels, summary->movies, summary->series);
        loadAccountInfo();
        return;
    }
    QCoro::Task<> download = loadXtreamContent(*target, m_generation);
    Q_UNUSED(download);
}

void HomeViewModel::refresh()
{
    // The catalogue on disk stays until a download has replaced it, but the
    // loading view starts from nothing: after another playlist was made
    // active the counts and account shown so far are not its own. A load
    // that fails shows again what the cache still holds.
    setCounts(0, 0, 0);
    setAccountInfo(std::nullopt);
    const std::optional<LibraryTarget> target = beginLoad();
    if (!target)
        return;
    if (target->playlist.playlistType == PlaylistType::m3u) {
        loadPlaylistContent(*target, true);
        return;
    }
    m_context.provider->useCredentials(target->playlist);
    QCoro::Task<> download = loadXtreamContent(*target, m_generation);
    Q_UNUSED(download);
}

bool HomeViewModel::hasWholeM3UCatalogue() const
{
    const std::optional<QString> directory = m_context.storage->cacheDirectory();
    if (!directory)
        return false;
    const QDir folder(*directory);
    return QFileInfo::exists(folder.filePath(QStringLiteral("movies.json")))
        && QFileInfo::exists(folder.filePath(QStringLiteral("series.json")));
}

std::array<qint64, 3> HomeViewModel::cachedCounts() const
{
    const std::optional<StorageService::CacheSummary> summary = m_context.storage->cacheSummary();
    if (!summary)
        return { 0, 0, 0 };
    return { summary->channels, summary->movies, summary->series };
}

void HomeViewModel::loadPlaylistContent(const LibraryTarget &target, bool forceDownload)
{
    const std::optional<StorageService::CacheSummary> summary = m_context.storage->cacheSummary();
    // A playlist added by its link saves only its channels at first; its
    // films and series are counted once the whole playlist was parsed here.
    if (summary && !forceDownload && hasWholeM3UCatalogue()) {
        setCounts(summary->channels, summary->movies, summary->series);
        endLoad();
        return;
    }
    const QUrl url = target.playlist.m3uURL ? QUrl(*target.playlist.m3uURL, QUrl::StrictMode) : QUrl();
    if (!url.isValid() || url.scheme().isEmpty()) {
        if (summary)
            setCounts(summary->channels, summary->movies, summary->series);
        endLoad();
        return;
    }
    QCoro::Task<> download = downloadM3UPlaylist(url, target, m_generation);
    Q_UNUSED(download);
}

bool HomeViewModel::isCurrent(const QPointer<QObject> &self, quint64 generation) const
{
    return self && generation == m_generation;
}

QCoro::Task<> HomeViewModel::downloadM3UPlaylist(QUrl url, LibraryTarget target, quint64 generation)
{
    QPointer<QObject> self(this);
    setStage(HomeLoadingStage::loadingChannels);
    setOverride(m3uDownloadText(m_language()));
    setProgress(0.2);

    std::optional<M3UPlaylistData> data;
    std::exception_ptr failure;
    try {
        QCoro::Task<M3UPlaylistData> parse = m_context.provider->parsePlaylist(url);
        data = co_await parse;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!isCurrent(self, generation) || !target.isActive(*m_context.storage)) {
        m_context.runner.release(std::move(data));
        co_return;
    }
    if (failure) {
        // What the cache holds stays, and so do its counts.
        const std::array<qint64, 3> kept = cachedCounts();
        setCounts(kept[0], kept[1], kept[2]);
        setError(LibraryViewModelBase::describe(failure, ErrorText::Context::provider, m_language()));
        endLoad();
        co_return;
    }

    const qint64 channels = data->channels.size();
    const qint64 movies = data->movies.size();
    const qint64 series = data->series.size();
    setOverride(classifyingText(channels + movies + series, m_language()));
    setProgress(0.6);
    // The parse keeps channels, films and series compact; their records
    // are made off the main thread.
    QCoro::Task<bool> made = m_context.runner.run(BackgroundRunner::Priority::utility, [parsed = &*data] {
        parsed->channels = parsed->channels.toList();
        parsed->movies = parsed->movies.toList();
        parsed->series = parsed->series.toList();
    });
    co_await made;
    if (!self)
        co_return;
    QCoro::Task<bool> liveSaved = storeKind<ChannelCatalogueKind>(m_context.runner, m_context.storage,
        std::move(data->channels), std::move(data->channelCategories), target);
    QCoro::Task<bool> moviesSaved = storeKind<MovieCatalogueKind>(m_context.runner, m_context.storage,
        std::move(data->movies), std::move(data->movieCategories), target);
    QCoro::Task<bool> seriesSaved = storeKind<SeriesCatalogueKind>(m_context.runner, m_context.storage,
        std::move(data->series), std::move(data->seriesCategories), target);
    data.reset();
    const bool liveWritten = co_await liveSaved;
    const bool moviesWritten = co_await moviesSaved;
    const bool seriesWritten = co_await seriesSaved;
    const bool saved = liveWritten && moviesWritten && seriesWritten;
    if (!isCurrent(self, generation) || !saved)
        co_return;
    setCounts(channels, movies, series);
    QCoro::Task<> finish = finishWithSummary(generation);
    co_await finish;
}

QCoro::Task<> HomeViewModel::loadXtreamContent(LibraryTarget target, quint64 generation)
{
    QPointer<QObject> self(this);
    setProgress(0.1);
    setStage(HomeLoadingStage::connecting);
    QCoro::Task<> pause = m_sleeper(connectPause);
    co_await pause;
    if (!isCurrent(self, generation))
        co_return;

    // Every request starts now. Each kind is saved and indexed (replacing
    // its cache) as soon as it has arrived whole, whatever the others do;
    // the stages and counts follow the answers in order.
    CatalogueProvider *provider = m_context.provider;
    const std::function<bool()> wanted = [this, self, generation] { return isCurrent(self, generation); };
    QCoro::Task<KindArrival> liveTask = arriveAndStore<ChannelCatalogueKind>(m_context.runner,
        m_context.storage, downloadKind(provider->fetchLiveStreams({}), provider->fetchLiveCategories({})),
        target, wanted);
    QCoro::Task<KindArrival> movieTask = arriveAndStore<MovieCatalogueKind>(m_context.runner,
        m_context.storage, downloadKind(provider->fetchMovies({}), provider->fetchMovieCategories({})), target,
        wanted);
    QCoro::Task<KindArrival> seriesTask = arriveAndStore<SeriesCatalogueKind>(m_context.runner,
        m_context.storage, downloadKind(provider->fetchSeries({}), provider->fetchSeriesCategories({})),
        target, wanted);

    const std::array<qint64, 3> before = cachedCounts();
    std::exception_ptr firstFailure;
    int failedKinds = 0;
    // The published count of a kind: what arrived, else what the cache
    // still holds.
    auto countOf = [&](const KindArrival &arrival, qint64 cached) {
        if (arrival.failure && !firstFailure)
            firstFailure = arrival.failure;
        if (!arrival.count)
            ++failedKinds;
        return arrival.count.value_or(cached);
    };

    setProgress(0.2);
    setStage(HomeLoadingStage::loadingChannels);
    KindArrival live = co_await liveTask;
    if (!isCurrent(self, generation))
        co_return;
    setCounts(countOf(live, before[0]), m_movieCount, m_seriesCount);
    setProgress(0.4);

    setStage(HomeLoadingStage::loadingMovies);
    KindArrival movies = co_await movieTask;
    if (!isCurrent(self, generation))
        co_return;
    setCounts(m_channelCount, countOf(movies, before[1]), m_seriesCount);
    setProgress(0.6);

    setStage(HomeLoadingStage::loadingSeries);
    KindArrival series = co_await seriesTask;
    if (!isCurrent(self, generation))
        co_return;
    setCounts(m_channelCount, m_movieCount, countOf(series, before[2]));
    setProgress(0.8);

    // A kind that arrived while the load was current has its store.
    bool written = true;
    KindArrival *const arrivals[] = { &live, &movies, &series };
    for (KindArrival *arrival : arrivals) {
        if (!arrival->stored) {
            written = false;
            continue;
        }
        const bool kindWritten = co_await *arrival->stored;
        written = written && kindWritten;
    }
    if (!isCurrent(self, generation))
        co_return;
    if (!written) {
        // The playlist stopped being the active one: its load ends here
        // (the newly active one's load follows its activation).
        endLoad();
        co_return;
    }

    setStage(HomeLoadingStage::loadingAccount);
    setProgress(0.9);
    std::optional<AccountInfo> account;
    try {
        QCoro::Task<AccountInfo> authentication = provider->authenticate();
        account = co_await authentication;
    } catch (...) {
        // the account status stays as it was
    }
    if (!isCurrent(self, generation))
        co_return;
    if (account)
        setAccountInfo(std::move(account));

    if (firstFailure)
        setError(LibraryViewModelBase::describe(firstFailure, ErrorText::Context::provider, m_language()));
    // Nothing arrived (offline, refused), or only empty lists beside a
    // failure: no summary, which would read as a sync; the error stays on
    // the dashboard with its retry.
    const bool nothingShown = m_channelCount == 0 && m_movieCount == 0 && m_seriesCount == 0;
    if (failedKinds == 3 || (firstFailure && nothingShown)) {
        endLoad();
        co_return;
    }
    QCoro::Task<> finish = finishWithSummary(generation);
    co_await finish;
}

QCoro::Task<> HomeViewModel::finishWithSummary(quint64 generation)
{
    QPointer<QObject> self(this);
    setProgress(1.0);
    setStage(HomeLoadingStage::complete);
    setOverride(summaryText(m_channelCount, m_movieCount, m_seriesCount, m_language()));
    QCoro::Task<> pause = m_sleeper(summaryPause);
    co_await pause;
    if (isCurrent(self, generation))
        endLoad();
}

void HomeViewModel::loadAccountInfo()
{
    setStage(HomeLoadingStage::loadingAccount);
    setProgress(0.8);
    QCoro::Task<> account = runAccountInfo(m_generation);
    Q_UNUSED(account);
}

QCoro::Task<> HomeViewModel::runAccountInfo(quint64 generation)
{
    QPointer<QObject> self(this);
    std::optional<AccountInfo> account;
    try {
        QCoro::Task<AccountInfo> authentication = m_context.provider->authenticate();
        account = co_await authentication;
    } catch (...) {
        // the account status stays as it was
    }
    if (!isCurrent(self, generation))
        co_return;
    if (account)
        setAccountInfo(std::move(account));
    setProgress(1.0);
    setStage(HomeLoadingStage::complete);
    QCoro::Task<> pause = m_sleeper(accountPause);
    co_await pause;
    if (!isCurrent(self, generation))
        co_return;
    setLoading(false);
    setStage(HomeLoadingStage::idle);
}

void HomeViewModel::endLoad()
{
    setLoading(false);
    setStage(HomeLoadingStage::idle);
    setOverride(std::nullopt);
}

void HomeViewModel::setLoading(bool value)
{
    if (m_isLoading == value)
        return;
    m_isLoading = value;
    emit isLoadingChanged();
}

void HomeViewModel::setCounts(qint64 channels, qint64 movies, qint64 series)
{
    if (m_channelCount == channels && m_movieCount == movies && m_seriesCount == series)
        return;
    m_channelCount = channels;
    m_movieCount = movies;
    m_seriesCount = series;
    emit countsChanged();
}

void HomeViewModel::setProgress(double value)
{
    if (m_loadingProgress == value)
        return;
    m_loadingProgress = value;
    emit loadingProgressChanged();
}

void HomeViewModel::setStage(HomeLoadingStage stage)
{
    if (m_loadingStage == stage)
        return;
    m_loadingStage = stage;
    emit loadingStageChanged();
    emit loadingMessageChanged();
}

void HomeViewModel::setOverride(std::optional<QString> text)
{
    if (m_loadingMessageOverride == text)
        return;
    m_loadingMessageOverride = std::move(text);
    emit loadingMessageChanged();
}

void HomeViewModel::setError(std::optional<QString> text)
{
    if (m_errorMessage == text)
        return;
    m_errorMessage = std::move(text);
    emit errorMessageChanged();
}

void HomeViewModel::setAccountInfo(std::optional<AccountInfo> info)
{
    m_accountInfo = std::move(info);
    emit accountInfoChanged();
}
