/*
 * Drives the programme guide's channel list: categories, a paged channel list for the chosen
 * category and search text, and per-category counts. Pages and counts are read from the channel
 * index on background runners. When no index path is configured or the index has no rows, the
 * provider is asked for the whole category and the result is filtered in memory instead. Every
 * reload bumps m_generation, and each asynchronous read carries the generation it started with,
 * discarding its result if a newer reload happened or the object is gone.
 */
#include "shared/viewmodels/EPGViewModel.h"

#include <algorithm>

#include "shared/persistence/ChannelIndexStore.h"
#include "shared/persistence/StorageService.h"
#include "shared/services/LocalizationManager.h"
#include "shared/viewmodels/CatalogueProvider.h"
#include "shared/viewmodels/LibraryViewModelBase.h"

#include <QLocale>
#include <QPointer>

namespace {

std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    // An empty string counts as absent, so an empty category id asks for all streams.
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

EPGViewModel::EPGViewModel(QObject *parent)
    : EPGViewModel(
        LibraryContext::shared(), [](LocalizedKey key) { return LocalizationManager::shared().string(key); },
        parent)
{ }

EPGViewModel::EPGViewModel(LibraryContext context, Localize localize, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_localize(std::move(localize))
{ }

EPGViewModel::~EPGViewModel() = default;

void EPGViewModel::loadInitial()
{
    const std::optional<Playlist> playlist = m_context.storage->getCurrentPlaylist();
    if (!playlist) {
        setErrorMessage(m_localize(LocalizedKey::playlistNotFound));
        return;
    }
    // Cached categories are shown at once; the provider's answer replaces them later, and
    // setCategories skips an identical list.
    if (std::optional<QList<Category>> cached = m_context.storage->loadCachedLiveCategories();
        cached && !cached->isEmpty())
        setCategories(std::move(*cached));
    refreshChannelCounts(m_searchText);
    m_context.provider->useCredentials(*playlist);
    QCoro::Task<> request = requestCategories();
    Q_UNUSED(request);
}

void EPGViewModel::reload(const std::optional<QString> &categoryId, const QString &searchText)
{
    // Invalidates every page, count or fallback read still running for the previous query.
    ++m_generation;
    m_categoryId = categoryId;
    m_searchText = searchText;
    m_offset = 0;
    m_canLoadMore = false;
    m_allFallbackChannels.clear();
    setChannels({});
    setTotalChannelCount(0);
    // A page still running for the previous query no longer ends: the new
    // query's own read clears these, or nothing is running any more.
    setLoadingNextPage(false);

    // Whether the index has rows is found out with its first page, off this
    // thread; without rows the provider is asked.
    if (loadIndexedPage(true)) {
        // Counts are re-read only on the index path; the fallback derives its own counts from the
        // filtered list.
        refreshChannelCounts(searchText);
        return;
    }
    // No index file path at all: the provider is asked directly.
    startFallback();
}

void EPGViewModel::startFallback()
{
    const std::optional<Playlist> playlist = m_context.storage->getCurrentPlaylist();
    if (!playlist) {
        setLoading(false);
        setErrorMessage(m_localize(LocalizedKey::playlistNotFound));
        return;
    }
    setLoading(true);
    setErrorMessage(std::nullopt);
    m_context.provider->useCredentials(*playlist);
    // The category and generation are captured now, so an answer arriving after a later reload can
    // be recognised and dropped.
    QCoro::Task<> request = requestFallback(m_categoryId, m_generation);
    Q_UNUSED(request);
}

void EPGViewModel::loadMoreIfNeeded(const QString &channelId)
{
    // A new page is read only when more rows remain and no load of either kind is running.
    if (!m_canLoadMore || m_isLoading || m_isLoadingNextPage || m_channels.isEmpty())
        return;
    // Only the last loaded row coming on screen triggers the next page.
    if (m_channels.constLast().id != channelId)
        return;
    loadIndexedPage(false);
}

qint64 EPGViewModel::channelCount(const std::optional<QString> &categoryId) const
{
    if (!categoryId)
        return m_totalChannelCount;
    if (const auto found = m_countByCategory.constFind(*categoryId); found != m_countByCategory.cend())
        return found.value();
    // A category absent from the counts is counted among the rows loaded so far, so the result
    // reflects only the pages already read.
    return std::count_if(m_channels.cbegin(), m_channels.cend(),
        [&](const Channel &channel) { return channel.categoryId == *categoryId; });
}

bool EPGViewModel::loadIndexedPage(bool reset)
{
    // Returns true whenever an index file path exists, even if the index turns out empty; readPage
    // then falls back to the provider.
    const std::optional<QString> file = m_context.storage->channelIndexURL();
    if (!file)
        return false;
    qint64 offset = 0;
    if (reset) {
        setLoading(true);
        setErrorMessage(std::nullopt);
    } else {
        setLoadingNextPage(true);
        // A next page continues from the rows already received; a reset starts at 0.
        offset = m_offset;
    }
    QCoro::Task<> read = readPage(*file, m_categoryId, m_searchText, offset, reset, m_generation);
    Q_UNUSED(read);
    return true;
}

QCoro::Task<> EPGViewModel::readPage(QString file, std::optional<QString> categoryId, QString searchText,
    qint64 offset, bool reset, quint64 generation)
{
    QPointer<EPGViewModel> self(this);
    QCoro::Task<Page> read = m_context.runner.run(
        BackgroundRunner::Priority::userInitiated, [file, categoryId, searchText, offset] {
            // The store is opened inside the background task; an exception from opening, counting
            // or fetching surfaces at the co_await below.
            const ChannelIndexStore store(file);
            Page page;
            try {
                page.indexHasRows = store.hasData();
            } catch (...) {
                page.indexHasRows = false;
            }
            if (!page.indexHasRows)
                return page;
            page.count = store.count(categoryId, searchText);
            page.channels
                = store.fetchPage(categoryId, searchText, ChannelQuerySort::position, pageSize, offset);
            return page;
        });
    std::optional<Page> page;
    std::exception_ptr error;
    try {
        page = co_await std::move(read);
    } catch (...) {
        error = std::current_exception();
    }
    // A stale or destroyed receiver returns without touching any state, leaving the flags as the
    // newer query set them.
    if (!self || generation != m_generation)
        co_return;
    const std::optional<QString> failure = describeFailure(error);
    // Checked before the failure branch: a page without index rows carries no error.
    if (page && !page->indexHasRows) {
        // No index to page through (any more): a new query asks the
        // provider, a next page is not read.
        setLoadingNextPage(false);
        if (reset)
            startFallback();
        co_return;
    }
    if (failure) {
        setErrorMessage(failure);
    } else {
        const qint64 received = page->channels.size();
        if (reset)
            setChannels(std::move(page->channels));
        else
            appendChannels(page->channels);
        setTotalChannelCount(page->count);
        // Example: if pageSize were 200 and the count 450, offsets go 200, 400, 450, and
        // m_canLoadMore is then false.
        m_offset = offset + received;
        m_canLoadMore = m_offset < page->count;
    }
    // Both flags clear on success and on failure, so a failed page does not leave a loading
    // indicator running.
    setLoading(false);
    setLoadingNextPage(false);
}

void EPGViewModel::refreshChannelCounts(const QString &searchText)
{
    const std::optional<QString> file = m_context.storage->channelIndexURL();
    if (!file)
        return;
    QCoro::Task<> read = readCounts(*file, searchText, m_generation);
    Q_UNUSED(read);
}

QCoro::Task<> EPGViewModel::readCounts(QString file, QString searchText, quint64 generation)
{
    QPointer<EPGViewModel> self(this);
    QCoro::Task<Counts> read = m_context.runner.run(BackgroundRunner::Priority::utility, [file, searchText] {
        const ChannelIndexStore store(file);
        Counts counts;
        // Each step fails on its own: an unreadable index reports no rows, failed category counts
        // become empty and a failed total becomes 0.
        try {
            counts.hasRows = store.hasData();
        } catch (...) {
            return counts;
        }
        if (!counts.hasRows)
            return counts;
        try {
            counts.byCategory = store.categoryCounts(searchText);
        } catch (...) {
            counts.byCategory.clear();
        }
        try {
            counts.all = store.count(std::nullopt, searchText);
        } catch (...) {
            counts.all = 0;
        }
        return counts;
    });
    const Counts counts = co_await std::move(read);
    // An index without rows changes nothing, leaving any counts the fallback computed.
    if (!self || generation != m_generation || !counts.hasRows)
        co_return;
    setCountByCategory(counts.byCategory);
    // The overall total is set here only while no category is selected; with a category, the page
    // read sets the total.
    if (!m_categoryId)
        setTotalChannelCount(counts.all);
}

QCoro::Task<> EPGViewModel::requestCategories()
{
    QPointer<EPGViewModel> self(this);
    // A default stop token never requests a stop, so this request is not cancelled.
    QCoro::Task<QList<Category>> request = m_context.provider->fetchLiveCategories({});
    std::optional<QList<Category>> categories;
    std::exception_ptr error;
    try {
        categories = co_await std::move(request);
    } catch (...) {
        error = std::current_exception();
    }
    // The screen may have gone while the provider answered.
    if (!self)
        co_return;
    // The generation is not checked because categories do not depend on the query. An absent list
    // means the request threw, so describeFailure gets a real error.
    if (categories)
        setCategories(std::move(*categories));
    else
        setErrorMessage(describeFailure(error));
}

QCoro::Task<> EPGViewModel::requestFallback(std::optional<QString> categoryId, quint64 generation)
{
    QPointer<EPGViewModel> self(this);
    const std::optional<QString> category = nonEmpty(categoryId);
    // A named category is fetched on its own; otherwise every live stream is fetched.
    QCoro::Task<QList<Channel>> request = category ? m_context.provider->fetchLiveStreamsInCategory(*category)
                                                   : m_context.provider->fetchLiveStreams({});
    std::optional<QList<Channel>> answer;
    std::exception_ptr error;
    try {
        answer = co_await std::move(request);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self || generation != m_generation)
        co_return;
    const std::optional<QString> failure = describeFailure(error);
    if (answer) {
        // The full answer is kept in m_allFallbackChannels, and applyFallbackFilter narrows it by
        // the current search text.
        m_allFallbackChannels = std::move(*answer);
        applyFallbackFilter();
    } else {
        setErrorMessage(failure);
    }
    setLoading(false);
}

std::optional<QString> EPGViewModel::describeFailure(const std::exception_ptr &error) const
{
    // No exception means no message, and passing that to setErrorMessage clears any shown error.
    if (!error)
        return std::nullopt;
    return LibraryViewModelBase::describe(error, ErrorText::Context::guide, m_context.currentLanguage());
}

void EPGViewModel::applyFallbackFilter()
{
    // Example: a search of "  Spor " trims to "Spor" and matches names containing "spor" once both
    // are lower-cased.
    const QString text = m_searchText.trimmed();
    QList<Channel> rows;
    if (text.isEmpty()) {
        rows = m_allFallbackChannels;
    } else {
        // Case folded by the rules of the user's locale (a Turkish locale
        // pairs İ with i and I with ı); accents stay significant.
        const QLocale locale;
        const QString needle = locale.toLower(text);
        for (const Channel &channel : std::as_const(m_allFallbackChannels)) {
            if (locale.toLower(channel.name).contains(needle))
                rows.append(channel);
        }
    }
    QHash<QString, qint64> counts;
    for (const Channel &channel : std::as_const(rows)) {
        // Channels whose category id is absent or empty are left out of the per-category counts,
        // though they still count in the total.
        if (channel.categoryId && !channel.categoryId->isEmpty())
            ++counts[*channel.categoryId];
    }
    const qint64 total = rows.size();
    setChannels(std::move(rows));
    setTotalChannelCount(total);
    setCountByCategory(std::move(counts));
}

void EPGViewModel::setChannels(QList<Channel> channels)
{
    if (channels.isEmpty() && m_channels.isEmpty())
        return;
    m_channels = std::move(channels);
    emit channelsChanged();
}

void EPGViewModel::appendChannels(const QList<Channel> &channels)
{
    if (channels.isEmpty())
        return;
    // Index of the first appended row, for example 240 when 240 rows were already loaded, which
    // tells listeners where the new rows start.
    const int first = int(m_channels.size());
    m_channels += channels;
    emit channelsAppended(first);
}

void EPGViewModel::setCategories(QList<Category> categories)
{
    // The same list again (the cache, then the provider, on every visit)
    // rebuilds no chip.
    const auto same = [](const Category &a, const Category &b) {
        return a.id == b.id && a.categoryId == b.categoryId && a.categoryName == b.categoryName
            && a.parentId == b.parentId && a.categoryType == b.categoryType;
    };
    // Under the four-iterator std::equal, lists of different lengths never compare equal.
    if (std::equal(m_categories.cbegin(), m_categories.cend(), categories.cbegin(), categories.cend(), same))
        return;
    m_categories = std::move(categories);
    emit categoriesChanged();
}

void EPGViewModel::setTotalChannelCount(qint64 count)
{
    if (m_totalChannelCount == count)
        return;
    m_totalChannelCount = count;
    emit totalChannelCountChanged();
}

void EPGViewModel::setCountByCategory(QHash<QString, qint64> counts)
{
    // Always notifies, even when the counts are unchanged.
    m_countByCategory = std::move(counts);
    emit channelCountByCategoryChanged();
}

void EPGViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void EPGViewModel::setLoadingNextPage(bool loading)
{
    if (m_isLoadingNextPage == loading)
        return;
    m_isLoadingNextPage = loading;
    emit isLoadingNextPageChanged();
}

void EPGViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}
